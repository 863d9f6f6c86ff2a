#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace desktop {

// Sound for the desktop without sound files: each sound group plays a short tone whose pitch
// comes from its name, and a playlist a soft chord of its own while it is the music. When no
// audio device opens (no sound card), it stays silent and says so once.
class ToneOutput : public engine::AudioOutput {
public:
    ToneOutput();
    ~ToneOutput() override;
    ToneOutput(const ToneOutput&) = delete;
    ToneOutput& operator=(const ToneOutput&) = delete;

    bool open() const { return device_ != 0; }

    void OnSoundStarted(const engine::SoundGroup& group, float volume) override;
    void OnSoundStopped(const std::string& group) override;
    void OnMusicChanged(const std::string& playlist, float volume) override;

private:
    struct Voice {
        std::string group;
        double phase = 0;
        double frequency = 440;
        int samplesLeft = 0;
        int samplesTotal = 1;
        float volume = 0;
    };
    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int frames);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    int channels_ = 2;
    std::vector<Voice> voices_;
    std::vector<double> musicFrequencies_;
    std::vector<double> musicPhases_;
    float musicVolume_ = 0;
};

}  // namespace desktop
