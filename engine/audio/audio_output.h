#pragma once

#include <string>

#include "engine/audio/audio_data.h"

namespace engine {

// Where sound actually comes out: the desktop front end implements this to play generated tones.
// The audio manager calls it on the main thread; headless there is none.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A new instance of the group at its effective volume (0 while its bus or everything is muted).
    virtual void OnSoundStarted(const SoundGroup& group, float volume) = 0;
    // Every instance of the group stopped early.
    virtual void OnSoundStopped(const std::string& group) = 0;
    // The music to play now: the playlist's name (empty for none) and its effective volume.
    virtual void OnMusicChanged(const std::string& playlist, float volume) = 0;
};

}  // namespace engine
