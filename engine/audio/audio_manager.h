#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_data.h"
#include "engine/audio/audio_output.h"

namespace engine {

// The audio manager the game plays its sounds and music through, by name. Sound groups,
// playlists and buses are declared from code or loaded from a data file; headless, every request
// is recorded for tests and instances "play" for their group's duration in unscaled time.
// Everything resets between tests (when an Application is torn down).
class AudioManager {
public:
    // Declarations. A second declaration of a name replaces the first.
    static void AddSoundGroup(SoundGroup group);
    static void AddPlaylist(Playlist playlist);
    static void AddBus(const std::string& name);
    // Reads a declaration file (assets/audio/audio.json):
    //   {"buses": ["[SOUND]"],
    //    "soundGroups": [{"name": "click", "bus": "[SOUND]", "duration": 0.2, "voices": 1, "volume": 1}],
    //    "playlists": [{"name": "game", "songs": ["theme"]}]}
    // Only "name" is required in an entry. Throws engine::Exception naming the file and the
    // entry on malformed JSON, an unknown member, a wrong type, an undeclared bus or a duplicate;
    // nothing is declared then.
    static void LoadFile(const std::filesystem::path& file);
    // Forgets declarations, instances, mutes and records.
    static void Reset();

    static bool SoundGroupExists(const std::string& group);
    static bool PlaylistExists(const std::string& playlist);

    // Starts one instance of the group at volume (times the group's volume). False, with a
    // warning logged once per name, for an unknown group; false when every voice is busy.
    static bool PlaySound(const std::string& group, float volume = 1.0f);
    static bool IsSoundGroupPlaying(const std::string& group);
    // Stops every playing instance of the group.
    static void StopAllOfSound(const std::string& group);

    // Switches the music to the named playlist and starts it. An unknown name is logged and
    // changes nothing (returns false).
    static bool ChangePlaylistByName(const std::string& playlist);
    static const std::string& currentPlaylist();
    static void MuteAllPlaylists();
    static void UnmuteAllPlaylists();
    static bool playlistsMuted();
    static float playlistMasterVolume();
    static void SetPlaylistMasterVolume(float volume);

    // A muted bus plays its groups silently (they still count as playing).
    static void MuteBus(const std::string& bus);
    static void UnmuteBus(const std::string& bus);
    static bool IsBusMuted(const std::string& bus);
    // Silences sounds and music together (while a video plays, for example).
    static void MuteEverything();
    static void UnmuteEverything();
    static bool everythingMuted();

    // Every request since the last reset, in order, while recording (the default: tests read
    // them); a program that runs for hours turns it off.
    static const std::vector<AudioRecord>& Records();
    static void SetRecording(bool recording);
    static void ClearRecords();
    // The names played (accepted PlaySound requests), in order.
    static std::vector<std::string> PlayedSounds();

    // The front end's player; null for none. Not owned; the reset between Applications drops it.
    static void SetOutput(AudioOutput* output);
};

}  // namespace engine
