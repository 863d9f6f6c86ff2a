#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/render_texture.h"

namespace platform {

// A video player that renders its clip into a target texture. There are no video files here: a
// clip is a name, preparing takes `prepareSeconds` of real time, and a playing clip's time runs
// on real time too (the menu may stand at time scale 0). The front end paints the target texture
// of a started clip from the clip's name and time.
//
// Preparing, playing and pausing follow the platform's player: Play on a clip not yet prepared
// prepares it and starts once it is ready; Pause keeps the time (and calls off a start that waits
// for the preparation); a new clip drops what was prepared. A clip without a name is never
// prepared.
class VideoPlayer : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f);

    void Awake() override;
    void Update() override;

    const std::string& clip() const { return clip_; }
    void SetClip(std::string clip);
    engine::RenderTexture* targetTexture() const { return targetTexture_.get(); }
    void SetTargetTexture(engine::RenderTexture* texture) { targetTexture_ = texture; }

    // Starts preparing the clip (nothing when it is prepared or preparing).
    void Prepare();
    void Play();
    void Pause();
    // Back to the start, not playing; the clip stays prepared.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Seconds played since the start (a looping clip keeps counting).
    double time() const { return time_; }
    // A clip has played: its picture is in the target texture.
    bool HasFrame() const { return started_; }

    // The player whose target is that texture and whose clip has a picture in it; null for none.
    static VideoPlayer* ShowingOn(const engine::Object* texture);

    // Real seconds from Prepare to isPrepared.
    float prepareSeconds = 0.5f;

private:
    std::string clip_;
    engine::Ref<engine::RenderTexture> targetTexture_;
    bool preparing_ = false;
    float prepareLeft_ = 0;
    bool prepared_ = false;
    bool playWhenPrepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool started_ = false;
    double time_ = 0;
};

}  // namespace platform
