/*
 * Checks the life of a clip on the video player: naming it, preparing, playing, pausing and
 * replacing it, with steps of the application as the clock. Preparation takes time, so a play
 * request made earlier is remembered and carried out when the clip is ready. ShowingOn connects a
 * texture with the player whose picture it holds, which is empty until playback starts.
 */
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/render_texture.h"
#include "tests/support/app_fixture.h"

namespace {

using platform::VideoPlayer;

class VideoPlayerTest : public AppFixture {
protected:
    VideoPlayerTest() {
        player = MakeObject("card")->AddComponent<VideoPlayer>();
        // The texture is a member, so it is already constructed when the constructor body passes
        // on its address.
        player->SetTargetTexture(&texture);
        engine::Time::SetTimeScale(0);  // a player runs on real time
    }
    VideoPlayer* player = nullptr;
    engine::RenderTexture texture{64, 32, 0};
};

TEST_F(VideoPlayerTest, AClipIsPreparedAfterItsDelayAndAPlayAskedBeforeThatStartsThen) {
    player->SetClip("Locations/docks");
    player->Prepare();
    player->Play();
    Step(29);
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(VideoPlayer::ShowingOn(&texture), nullptr);
    // Preparation ends on the 30th frame, half a second at 1/60 s, and the waiting play starts
    // with it. The 60 frames that follow therefore give a time of 1.0.
    Step();
    EXPECT_TRUE(player->isPrepared());
    EXPECT_TRUE(player->isPlaying());
    Step(60);
    EXPECT_NEAR(player->time(), 1.0, 1e-4);
    EXPECT_EQ(VideoPlayer::ShowingOn(&texture), player);

    player->Pause();
    Step(30);
    EXPECT_TRUE(player->isPaused());
    EXPECT_NEAR(player->time(), 1.0, 1e-4);
    EXPECT_EQ(VideoPlayer::ShowingOn(&texture), player);  // its last picture stays

    // A new clip discards the prepared and paused states and takes the old picture off the texture
    // at once, before any step.
    player->SetClip("Locations/vault");
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPaused());
    EXPECT_EQ(VideoPlayer::ShowingOn(&texture), nullptr);
}

TEST_F(VideoPlayerTest, AClipWithoutANameIsNeverReadyAndAPauseCallsOffAWaitingStart) {
    player->Play();
    Step(60);
    EXPECT_FALSE(player->isPrepared());

    player->SetClip("Locations/docks");
    player->Play();
    // Pausing cancels the remembered start but not the preparation, which Play set going without a
    // call to Prepare. The clip ends up prepared and not playing.
    player->Pause();
    Step(60);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
}

}  // namespace
