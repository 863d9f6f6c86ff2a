#pragma once

#include <string>
#include <vector>

namespace engine {

// A named sound the game plays by name. Headless, an instance "plays" for `duration` seconds of
// unscaled time; `voices` instances of one group can play at once.
struct SoundGroup {
    std::string name;
    std::string bus;  // empty: no bus
    float duration = 0.5f;
    int voices = 1;
    float volume = 1.0f;
};

// Music: a named list of songs played one after another.
struct Playlist {
    std::string name;
    std::vector<std::string> songs;
};

enum class AudioAction : int {
    PlaySound = 0,
    StopAllOfSound = 1,
    ChangePlaylist = 2,
    MuteAllPlaylists = 3,
    UnmuteAllPlaylists = 4,
    SetPlaylistMasterVolume = 5,
    MuteBus = 6,
    UnmuteBus = 7,
    MuteEverything = 8,
    UnmuteEverything = 9,
};

// One request made of the audio manager, as tests read it back.
struct AudioRecord {
    AudioAction action;
    std::string name;
    float volume = 1.0f;
    // For PlaySound: an instance started (false for an unknown group or when every voice was
    // busy). For ChangePlaylist: the playlist exists. Otherwise true.
    bool accepted = true;
};

}  // namespace engine
