/*
 * Holds the whole audio model, from declarations and mutes to running sounds and music, in one
 * state object that every AudioManager call reaches through S(). Declarations come from the Add
 * calls or from LoadFile, which checks a JSON file in full before it touches that state. A played
 * sound is only a group name with an end time; ended ones are swept out when a call needs the
 * count, so no frame hook is involved. Requests are first recorded, and the optional output then
 * hears about started sounds, stopped sounds and the music's effective volume.
 */
#include "engine/audio/audio_manager.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/json_view.h"
#include "engine/core/application.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// One busy voice. It names its group instead of pointing to it, so replacing a declaration leaves
// running instances valid; endsAt is on the clock of Now().
struct Instance {
    std::string group;
    double endsAt;
};

// Mutes are kept apart from declarations and volumes, so lifting one brings back the earlier level
// without having to remember it.
struct AudioState {
    std::map<std::string, SoundGroup> groups;
    std::map<std::string, Playlist> playlists;
    std::set<std::string> buses;
    std::set<std::string> mutedBuses;
    std::set<std::string> warnedUnknown;
    std::vector<Instance> instances;
    std::vector<AudioRecord> records;
    bool recording = true;
    std::string playlist;
    bool playlistsMuted = false;
    float playlistVolume = 1.0f;
    bool everythingMuted = false;
    AudioOutput* output = nullptr;
};

// The first call registers the reset that application teardown runs. The reset assigns a fresh
// state in place, so references to the object stay valid, but the output and the recording flag
// return to their defaults too.
AudioState& S() {
    static AudioState state;
    static StaticReset reset{[] { state = AudioState{}; }};
    return state;
}

// The engine clock lives in the application's core, so without an application the time stands at 0
// and no instance ends by itself.
double Now() {
    return Application::Current() ? Time::realtimeSinceStartup() : 0.0;
}

void DropFinished() {
    const double now = Now();
    // Tolerance as for timed waits, so a 0.5 s sound is over after exactly 30 frames of 1/60 s.
    std::erase_if(S().instances, [now](const Instance& i) { return i.endsAt <= now + 1e-6; });
}

// The stored volume survives every mute. At 0.4, MuteEverything makes this 0 and UnmuteEverything
// makes it 0.4 again, unless the playlists are muted as well.
float MusicVolume() {
    auto& s = S();
    if (s.playlist.empty() || s.playlistsMuted || s.everythingMuted) return 0.0f;
    return s.playlistVolume;
}

// Reads the state as it stands, so callers must change the state first. It reports on each call,
// even when name and volume are the same as before.
void NotifyMusic() {
    if (auto* out = S().output) out->OnMusicChanged(S().playlist, MusicVolume());
}

// For PlaySound the volume is the caller's, before the group's own volume and any mute are
// applied.
void Record(AudioAction action, const std::string& name, float volume = 1.0f, bool accepted = true) {
    if (S().recording) S().records.push_back({action, name, volume, accepted});
}

// Strict reading of the declaration file: every complaint names the file and the entry.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // An empty where stands for the root and is left out. A full message reads like: file:
    // soundGroups[2].bus: undeclared bus "x".
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw Exception(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    static std::string Got(JsonView j) { return j.Describe(37); }
    // Must come before a value is read as that kind, since the getters below rely on the type
    // having been checked.
    void Expect(bool ok, JsonView j, const std::string& where, const char* kind) const {
        if (!ok) Fail(where, std::string("expected ") + kind + ", got " + Got(j));
    }
    std::string String(JsonView j, const std::string& where) const {
        Expect(j.IsString(), j, where, "a string");
        return j.GetString();
    }
    // Whole numbers are accepted too, so a volume may be written as 1 or 1.0; each stored type is
    // read through its own getter.
    float Number(JsonView j, const std::string& where) const {
        Expect(j.IsNumber(), j, where, "a number");
        if (j.type() == JsonView::Type::Integer) return static_cast<float>(j.GetInt());
        if (j.type() == JsonView::Type::Unsigned) return static_cast<float>(j.GetUnsigned());
        return static_cast<float>(j.GetDouble());
    }
    int Integer(JsonView j, const std::string& where) const {
        Expect(j.IsInteger(), j, where, "an integer");
        return static_cast<int>(j.GetInt());
    }
    // Catches a misspelt optional member, which would otherwise quietly leave the default in
    // place. Returning true carries the walk on to the next member.
    void OnlyMembers(JsonView j, const std::string& where, std::initializer_list<const char*> allowed) const {
        j.ForEachMember([&](const std::string& key, JsonView) {
            bool known = false;
            for (const char* a : allowed) known = known || key == a;
            if (!known) Fail(where, "unknown member \"" + key + "\"");
            return true;
        });
    }

private:
    std::string file_;
};

}  // namespace

// Instances already running under this name keep their end time and count against the new group's
// voices. The bus is not checked here; only LoadFile does that.
void AudioManager::AddSoundGroup(SoundGroup group) {
    std::string name = group.name;
    S().groups[name] = std::move(group);
}
void AudioManager::AddPlaylist(Playlist playlist) {
    std::string name = playlist.name;
    S().playlists[name] = std::move(playlist);
}
void AudioManager::AddBus(const std::string& name) {
    S().buses.insert(name);
}

// Everything is gathered in locals and declared at the very end, so an exception from any check
// leaves the earlier declarations as they were.
void AudioManager::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.generic_string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Exception(name + ": cannot open the audio declarations");
    std::stringstream text;
    text << in.rdbuf();
    // Strict and bounded in depth, like every asset.
    const JsonDocument doc = JsonDocument::Parse(text.str(), name + ": malformed JSON");
    const JsonView root = doc.root();
    Reader r(name);
    r.Expect(root.IsObject(), root, "", "an object");
    r.OnlyMembers(root, "", {"buses", "soundGroups", "playlists"});

    // Starts from the buses already declared, so groups in the file may use those as well, and
    // storing this set back at the end loses none of them.
    std::set<std::string> buses = S().buses;
    std::vector<SoundGroup> groups;
    std::vector<Playlist> playlists;
    if (const auto found = root.Find("buses")) {
        const JsonView list = *found;
        r.Expect(list.IsArray(), list, "buses", "an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "buses[" + std::to_string(i) + "]";
            std::string bus = r.String(list[i], where);
            if (bus.empty()) r.Fail(where, "empty bus name");
            // The insert also fails for a bus declared before this load, which is allowed. A new
            // "fx" listed twice fails at its second entry; an "fx" added earlier by AddBus passes.
            if (!buses.insert(bus).second && !S().buses.count(bus))
                r.Fail(where, "duplicate bus \"" + bus + "\"");
        }
    }
    // Tracks names within this file only; a group declared earlier under the same name is
    // replaced, not refused.
    std::set<std::string> seen;
    // Read after the buses whatever the order in the file, because the bus check below needs the
    // complete set.
    if (const auto found = root.Find("soundGroups")) {
        const JsonView list = *found;
        r.Expect(list.IsArray(), list, "soundGroups", "an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "soundGroups[" + std::to_string(i) + "]";
            const JsonView e = list[i];
            r.Expect(e.IsObject(), e, where, "an object");
            r.OnlyMembers(e, where, {"name", "bus", "duration", "voices", "volume"});
            if (!e.Find("name")) r.Fail(where, "missing member \"name\"");
            // Members missing from the entry keep the defaults of SoundGroup.
            SoundGroup g;
            g.name = r.String(*e.Find("name"), where + ".name");
            if (g.name.empty()) r.Fail(where + ".name", "empty name");
            if (!seen.insert(g.name).second)
                r.Fail(where + ".name", "duplicate sound group \"" + g.name + "\"");
            if (e.Find("bus")) {
                g.bus = r.String(*e.Find("bus"), where + ".bus");
                // An empty string means no bus, so it needs no declaration and no bus mute applies
                // to it.
                if (!g.bus.empty() && !buses.count(g.bus))
                    r.Fail(where + ".bus", "undeclared bus \"" + g.bus + "\"");
            }
            if (e.Find("duration")) {
                g.duration = r.Number(*e.Find("duration"), where + ".duration");
                // Tested after narrowing to float, so a value such as 1e-60 has become 0 and is
                // refused. The negated form would refuse NaN too.
                if (!(g.duration > 0)) r.Fail(where + ".duration", "must be above 0");
            }
            if (e.Find("voices")) {
                g.voices = r.Integer(*e.Find("voices"), where + ".voices");
                // PlaySound refuses once the playing count reaches this number, so 0 would make
                // the group unplayable.
                if (g.voices < 1) r.Fail(where + ".voices", "must be at least 1");
            }
            if (e.Find("volume")) {
                g.volume = r.Number(*e.Find("volume"), where + ".volume");
                // Zero is a valid, silent group, and there is no upper limit.
                if (g.volume < 0) r.Fail(where + ".volume", "must not be negative");
            }
            groups.push_back(std::move(g));
        }
    }
    // Playlists have their own names: one may be called the same as a sound group.
    seen.clear();
    if (const auto found = root.Find("playlists")) {
        const JsonView list = *found;
        r.Expect(list.IsArray(), list, "playlists", "an array");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = "playlists[" + std::to_string(i) + "]";
            const JsonView e = list[i];
            r.Expect(e.IsObject(), e, where, "an object");
            r.OnlyMembers(e, where, {"name", "songs"});
            if (!e.Find("name")) r.Fail(where, "missing member \"name\"");
            Playlist p;
            p.name = r.String(*e.Find("name"), where + ".name");
            if (p.name.empty()) r.Fail(where + ".name", "empty name");
            if (!seen.insert(p.name).second) r.Fail(where + ".name", "duplicate playlist \"" + p.name + "\"");
            // Without this member the playlist is declared with no songs. Song names are only
            // checked to be strings.
            if (e.Find("songs")) {
                const JsonView songs = *e.Find("songs");
                r.Expect(songs.IsArray(), songs, where + ".songs", "an array");
                for (size_t k = 0; k < songs.size(); ++k)
                    p.songs.push_back(r.String(songs[k], where + ".songs[" + std::to_string(k) + "]"));
            }
            playlists.push_back(std::move(p));
        }
    }
    // All checked: declare.
    S().buses = std::move(buses);
    for (auto& g : groups) AddSoundGroup(std::move(g));
    for (auto& p : playlists) AddPlaylist(std::move(p));
}

// Carries the output and the recording flag over to the new state, unlike the reset at application
// teardown, so a front end stays connected.
void AudioManager::Reset() {
    AudioOutput* output = S().output;
    const bool recording = S().recording;
    S() = AudioState{};
    S().output = output;
    S().recording = recording;
}

bool AudioManager::SoundGroupExists(const std::string& group) {
    return S().groups.count(group) > 0;
}
bool AudioManager::PlaylistExists(const std::string& playlist) {
    return S().playlists.count(playlist) > 0;
}

// Each path leaves exactly one record, accepted or not. With one voice and a duration of 0.2, a
// sound started at 10.0 ends at 10.2: a request at 10.1 is refused, one at 10.2 is accepted.
bool AudioManager::PlaySound(const std::string& group, float volume) {
    auto& s = S();
    auto it = s.groups.find(group);
    if (it == s.groups.end()) {
        // The insert succeeds only the first time a name is seen, which keeps a sound requested
        // every frame from flooding the log.
        if (s.warnedUnknown.insert(group).second)
            Log::Warning("AudioManager: no sound group \"" + group + "\"");
        Record(AudioAction::PlaySound, group, volume, false);
        return false;
    }
    // Must precede the count, or sounds that have ended would still hold their voices.
    DropFinished();
    const SoundGroup& g = it->second;
    const auto playing = std::count_if(s.instances.begin(), s.instances.end(),
                                       [&](const Instance& i) { return i.group == group; });
    if (playing >= g.voices) {
        Record(AudioAction::PlaySound, group, volume, false);
        return false;
    }
    s.instances.push_back({group, Now() + g.duration});
    Record(AudioAction::PlaySound, group, volume, true);
    // A muted sound has already taken its voice and is still reported, at volume 0. Otherwise a
    // request at 0.5 for a group at 0.8 goes out at 0.4.
    if (s.output) {
        const bool silent = s.everythingMuted || (!g.bus.empty() && s.mutedBuses.count(g.bus));
        s.output->OnSoundStarted(g, silent ? 0.0f : volume * g.volume);
    }
    return true;
}

// Sweeps first, so the answer is right even if nothing was played since the sound ended. Muted
// sounds count, and an unknown name gives false.
bool AudioManager::IsSoundGroupPlaying(const std::string& group) {
    DropFinished();
    for (auto& i : S().instances)
        if (i.group == group) return true;
    return false;
}

// The request is recorded even when nothing matches; the output is called once, however many
// instances were removed, and not at all for none.
void AudioManager::StopAllOfSound(const std::string& group) {
    auto& s = S();
    Record(AudioAction::StopAllOfSound, group);
    const size_t before = s.instances.size();
    std::erase_if(s.instances, [&](const Instance& i) { return i.group == group; });
    if (s.output && before != s.instances.size()) s.output->OnSoundStopped(group);
}

// Recorded before the check, so refused changes show up as not accepted. Choosing the current
// playlist again still notifies the output.
bool AudioManager::ChangePlaylistByName(const std::string& playlist) {
    auto& s = S();
    const bool known = s.playlists.count(playlist) > 0;
    Record(AudioAction::ChangePlaylist, playlist, 1.0f, known);
    if (!known) {
        Log::Warning("AudioManager: no playlist \"" + playlist + "\"");
        return false;
    }
    s.playlist = playlist;
    NotifyMusic();
    return true;
}

// Refers to the live state, so the text changes with the next switch; copy it to compare later.
// Empty until a playlist is chosen.
const std::string& AudioManager::currentPlaylist() {
    return S().playlist;
}

void AudioManager::MuteAllPlaylists() {
    Record(AudioAction::MuteAllPlaylists, "");
    S().playlistsMuted = true;
    NotifyMusic();
}
void AudioManager::UnmuteAllPlaylists() {
    Record(AudioAction::UnmuteAllPlaylists, "");
    S().playlistsMuted = false;
    NotifyMusic();
}
bool AudioManager::playlistsMuted() {
    return S().playlistsMuted;
}
float AudioManager::playlistMasterVolume() {
    return S().playlistVolume;
}
// The record holds the clamped value: 1.7 is recorded and stored as 1. While muted the new volume
// is only stored, and is heard after the unmute.
void AudioManager::SetPlaylistMasterVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioAction::SetPlaylistMasterVolume, "", volume);
    S().playlistVolume = volume;
    NotifyMusic();
}

// An unknown bus is recorded as not accepted, although the mute itself is kept.
void AudioManager::MuteBus(const std::string& bus) {
    auto& s = S();
    const bool known = s.buses.count(bus) > 0;
    Record(AudioAction::MuteBus, bus, 1.0f, known);
    if (!known) Log::Warning("AudioManager: no bus \"" + bus + "\"");
    // Muted by name all the same: a bus declared later starts muted.
    s.mutedBuses.insert(bus);
}
void AudioManager::UnmuteBus(const std::string& bus) {
    Record(AudioAction::UnmuteBus, bus, 1.0f, S().buses.count(bus) > 0);
    S().mutedBuses.erase(bus);
}
// Tells only about this bus's own mute; MuteEverything does not show here.
bool AudioManager::IsBusMuted(const std::string& bus) {
    return S().mutedBuses.count(bus) > 0;
}

// A separate switch over the bus and playlist mutes, which it leaves alone, so those still hold
// after UnmuteEverything.
void AudioManager::MuteEverything() {
    Record(AudioAction::MuteEverything, "");
    S().everythingMuted = true;
    NotifyMusic();
}
void AudioManager::UnmuteEverything() {
    Record(AudioAction::UnmuteEverything, "");
    S().everythingMuted = false;
    NotifyMusic();
}
bool AudioManager::everythingMuted() {
    return S().everythingMuted;
}

// This is the live list: a further request may reallocate it, so copy it before playing more while
// iterating.
const std::vector<AudioRecord>& AudioManager::Records() {
    return S().records;
}
// Turning recording off also drops what was recorded, which releases the old entries as well as
// stopping growth.
void AudioManager::SetRecording(bool recording) {
    S().recording = recording;
    if (!recording) S().records.clear();
}

void AudioManager::ClearRecords() {
    S().records.clear();
}
// Built from the records, so it is empty while recording is off, and a sound played twice appears
// twice.
std::vector<std::string> AudioManager::PlayedSounds() {
    std::vector<std::string> out;
    for (auto& r : S().records)
        if (r.action == AudioAction::PlaySound && r.accepted) out.push_back(r.name);
    return out;
}

// The object must live until it is replaced or the state is reset, since later requests call
// straight through this pointer.
void AudioManager::SetOutput(AudioOutput* output) {
    S().output = output;
}

}  // namespace engine
