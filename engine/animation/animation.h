#pragma once

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"

namespace engine {

class Fields;

enum class WrapMode : int { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
ENGINE_ENUM_NAMES(WrapMode, Default, Once, Loop, PingPong, ClampForever)

// One clip's playback in a legacy Animation.
struct AnimationState {
    std::string name;
    AnimationClip clip;
    float time = 0.0f;  // seconds
    float speed = 1.0f;
    float weight = 1.0f;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip.length; }
    float normalizedTime() const { return clip.length > 0 ? time / clip.length : 0.0f; }
    void SetNormalizedTime(float t) { time = t * clip.length; }
    void Reflect(Fields& f);  // name, clip, speed, wrapMode
};

// The legacy clip player: plays one clip at a time, advancing in phase 7 by scaled frame time ×
// the state's speed and firing the clip's events on the object's behaviours. A clip played once
// stops and rewinds at its end; ClampForever holds the last frame and keeps playing.
class Animation : public Behaviour {
public:
    Animation();

    // The clip Play() plays, by name.
    std::string clip;
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default;

    void AddClip(const AnimationClip& clip);
    void AddClip(const AnimationClip& clip, const std::string& newName);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    // Stops the others; a clip already playing goes on from where it is. False for an unknown clip.
    bool Play();
    bool Play(const std::string& name);
    // Stops and rewinds.
    void Stop();
    void Stop(const std::string& name);
    void Rewind(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;

    // Null for an unknown clip.
    AnimationState* GetState(const std::string& name);
    AnimationState* operator[](const std::string& name) { return GetState(name); }

    // Applies the pose of the playing (or last played) clip at its current time; headless it
    // records what was sampled for the front end.
    void Sample();
    std::string sampledClip;
    float sampledTime = 0.0f;

    void Advance(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void Reflect(Fields& f);  // clip, playAutomatically, wrapMode, clips

private:
    WrapMode Mode(const AnimationState& s) const;
    std::vector<AnimationState> states_;
    std::string last_;
};

}  // namespace engine
