/*
 * Checks the sound groups, buses and playlists of AudioManager through its return values, its
 * request records and an output that writes down what it is told. A playing sound holds one of its
 * group's voices until its duration has passed in stepped frames or it is stopped. Muting changes
 * the volume that reaches the output, not whether a sound is accepted. The last tests load
 * declarations from files, one shipped and the others broken on purpose, and expect each broken
 * one to be refused with its file and entry named.
 */
#include "engine/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/exception.h"
#include "tests/support/app_fixture.h"

using engine::AudioAction;
using engine::AudioManager;

namespace {

class RecordingOutput : public engine::AudioOutput {
public:
    std::vector<std::string> calls;
    void OnSoundStarted(const engine::SoundGroup& g, float volume) override {
        // The number is written with six decimals, so keeping three characters turns 0.500000 into
        // 0.5 and gives short lines to compare.
        calls.push_back("start " + g.name + " " + std::to_string(volume).substr(0, 3));
    }
    void OnSoundStopped(const std::string& group) override { calls.push_back("stop " + group); }
    void OnMusicChanged(const std::string& playlist, float volume) override {
        calls.push_back("music " + playlist + " " + std::to_string(volume).substr(0, 3));
    }
};

// The stream is a temporary that closes at the end of its statement, so the text is written out
// before the path is returned. Using a name again overwrites the earlier file.
std::filesystem::path WriteTemp(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("sidestrike_audio_" + name + ".json");
    std::ofstream(path) << text;
    return path;
}

}  // namespace

class AudioManagerTest : public AppFixture {};

TEST_F(AudioManagerTest, SoundPlaysForItsDurationWithinItsVoices) {
    AudioManager::AddSoundGroup({"click", "", 0.5f, 1, 1.0f});
    EXPECT_TRUE(AudioManager::PlaySound("click"));
    EXPECT_TRUE(AudioManager::IsSoundGroupPlaying("click"));
    // One voice: a second request while it plays is refused and recorded as such.
    EXPECT_FALSE(AudioManager::PlaySound("click"));
    // The half second is 30 frames of a sixtieth each: after 29 the sound still plays, and one
    // more frame ends it.
    Step(29);
    EXPECT_TRUE(AudioManager::IsSoundGroupPlaying("click"));
    Step();
    EXPECT_FALSE(AudioManager::IsSoundGroupPlaying("click"));
    EXPECT_TRUE(AudioManager::PlaySound("click", 0.5f));
    AudioManager::StopAllOfSound("click");
    EXPECT_FALSE(AudioManager::IsSoundGroupPlaying("click"));

    const auto& r = AudioManager::Records();
    // Three play requests and one stop. The refused request has a record too, while PlayedSounds
    // below lists just the two accepted ones.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].accepted);
    EXPECT_FALSE(r[1].accepted);
    EXPECT_EQ(r[2].volume, 0.5f);
    EXPECT_EQ(r[3].action, AudioAction::StopAllOfSound);
    EXPECT_EQ(AudioManager::PlayedSounds(), (std::vector<std::string>{"click", "click"}));
}

TEST_F(AudioManagerTest, UnknownGroupIsRefusedAndWarnedOnce) {
    EXPECT_FALSE(AudioManager::SoundGroupExists("nope"));
    EXPECT_FALSE(AudioManager::PlaySound("nope"));
    // Asked for a second time so that the count of 1 below shows the warning is not repeated.
    EXPECT_FALSE(AudioManager::PlaySound("nope"));
    EXPECT_FALSE(AudioManager::IsSoundGroupPlaying("nope"));
    EXPECT_EQ(engine::Log::Count("no sound group \"nope\""), 1);
    EXPECT_TRUE(AudioManager::PlayedSounds().empty());
}

TEST_F(AudioManagerTest, MutedBusAndMusicReachTheOutputSilently) {
    RecordingOutput out;
    AudioManager::SetOutput(&out);
    AudioManager::AddBus("[SOUND]");
    AudioManager::AddSoundGroup({"hit", "[SOUND]", 1.0f, 2, 1.0f});
    AudioManager::AddPlaylist({"game", {"theme"}});
    AudioManager::MuteBus("[SOUND]");
    // A muted sound is still accepted and takes up a voice; the output hears of it at volume 0.0.
    EXPECT_TRUE(AudioManager::PlaySound("hit"));
    EXPECT_TRUE(AudioManager::IsSoundGroupPlaying("hit"));
    AudioManager::UnmuteBus("[SOUND]");
    AudioManager::PlaySound("hit");
    EXPECT_TRUE(AudioManager::ChangePlaylistByName("game"));
    EXPECT_FALSE(AudioManager::ChangePlaylistByName("missing"));
    EXPECT_EQ(AudioManager::currentPlaylist(), "game");
    AudioManager::MuteAllPlaylists();
    AudioManager::UnmuteAllPlaylists();
    AudioManager::MuteEverything();
    AudioManager::PlaySound("hit");  // both voices busy
    AudioManager::StopAllOfSound("hit");
    // The manager was given the address of a local object, so it is detached before that object
    // goes away.
    AudioManager::SetOutput(nullptr);
    // The third "hit" is missing because both voices were taken, the unknown playlist leaves no
    // line, and stopping two voices gives a single "stop hit".
    EXPECT_EQ(out.calls,
              (std::vector<std::string>{"start hit 0.0", "start hit 1.0", "music game 1.0", "music game 0.0",
                                        "music game 1.0", "music game 0.0", "stop hit"}));
}

TEST_F(AudioManagerTest, ShippedDeclarationsLoad) {
    AudioManager::LoadFile(std::filesystem::path(SIDESTRIKE_SOURCE_DIR) / "assets/audio/audio.json");
    EXPECT_TRUE(AudioManager::SoundGroupExists("click"));
    EXPECT_TRUE(AudioManager::PlaylistExists("game-loose"));
    AudioManager::MuteBus("[SOUND]");
    EXPECT_FALSE(engine::Log::Contains("no bus", engine::LogLevel::Warning));
}

TEST_F(AudioManagerTest, BadDeclarationsAreRefusedNamingFileAndEntry) {
    struct Case {
        std::string json;
        const char* message;
    };
    const Case cases[] = {
        {"{\"soundGroups\": [", "malformed JSON"},
        // Deep enough to overflow the stack of the message that shows it.
        {"{\"buses\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}", "buses[0][0][0]"},
        {"[]", "expected an object"},
        {"{\"sounds\": []}", "unknown member \"sounds\""},
        {"{\"soundGroups\": [{\"name\": \"a\", \"duration\": \"fast\"}]}",
         "soundGroups[0].duration: expected a number, got \"fast\""},
        {"{\"soundGroups\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}",
         "soundGroups[1].name: duplicate sound group"},
        {"{\"soundGroups\": [{\"name\": \"a\", \"bus\": \"music\"}]}",
         "soundGroups[0].bus: undeclared bus \"music\""},
        {"{\"soundGroups\": [{\"bus\": \"x\"}]}", "soundGroups[0]: missing member \"name\""},
        {"{\"soundGroups\": [{\"name\": \"a\", \"voices\": 0}]}",
         "soundGroups[0].voices: must be at least 1"},
        {"{\"playlists\": [{\"name\": \"p\", \"songs\": [3]}]}",
         "playlists[0].songs[0]: expected a string, got 3"},
    };
    for (const auto& c : cases) {
        const auto path = WriteTemp("bad", c.json);
        try {
            AudioManager::LoadFile(path);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::Exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path.generic_string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        // Nothing from a refused file may stay. In the duplicate case the first "a" is well
        // formed, yet it must not be there afterwards.
        EXPECT_FALSE(AudioManager::SoundGroupExists("a")) << c.json;
        std::filesystem::remove(path);
    }
}
