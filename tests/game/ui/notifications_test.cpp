/*
 * Checks the timing of the wave, level-up, ability and location banners. Each Show call sets a
 * text, switches on its banner and the shared backdrop at alpha 0, fades both in and switches them
 * off when the round trip ends. The cases step scaled time to points just before and after those
 * moments. Since the backdrop is shared, a new request has to take over from the banner still
 * running.
 */
#include "game/ui/notifications.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {
namespace {

// The shipped banners: fades of 0.5 s around 2 s of showing.
class NotificationsTest : public UIFixture {
protected:
    NotificationsTest() {
        engine::AudioManager::AddSoundGroup({"new_level", "", 1});
        // Recording is what lets the first case count how often new_level was played.
        engine::AudioManager::SetRecording(true);
        banners = engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/ui/notifications"))
                      ->GetComponent<::Notifications>();
    }

    static float Alpha(engine::Text* banner) { return banner->GetComponent<engine::CanvasGroup>()->alpha(); }
    static bool On(engine::Component* c) { return c->gameObject()->activeSelf(); }
    bool AnyOn() const {
        for (const auto& banner : banners->notifications)
            if (On(banner.get())) return true;
        return On(banners->backdrop.get());
    }

    ::Notifications* banners = nullptr;
};

TEST_F(NotificationsTest, EachBannerFadesInOverTheBackdropStaysAndIsGoneWithinItsRoundTrip) {
    // The two 0.5 s fades and the 2 s of showing make 3 s; the round trip leaves 0.09 s on top.
    EXPECT_FLOAT_EQ(banners->RoundTripTime(), 3.09f);
    EXPECT_FLOAT_EQ(banners->RoundTripTime2(), 3.09f);
    EXPECT_FLOAT_EQ(banners->RoundTripTime3(), 0.5f);
    EXPECT_FALSE(AnyOn());
    EXPECT_EQ(banners->waveCleared->text(), "WAVE CLEARED");
    EXPECT_EQ(banners->levelUp->text(), "LEVEL UP!");
    // Set before the table below is built, because the ability description row calls
    // RoundTripTime2() at that moment.
    banners->showNotificationFor2 = 3;

    struct Case {
        std::function<void()> show;
        engine::Text* banner;
        std::string text;
        float roundTrip;
    };
    // Waves and ability descriptions share one text object, so each row also checks that the text
    // was replaced.
    const Case cases[] = {
        {[&] { banners->ShowWave("WAVE 2"); }, banners->abilityDescription.get(), "WAVE 2", 3.09f},
        {[&] { banners->ShowWaveCleared(); }, banners->waveCleared.get(), "WAVE CLEARED", 3.09f},
        {[&] { banners->ShowLevelUp(); }, banners->levelUp.get(), "LEVEL UP!", 3.09f},
        {[&] { banners->ShowAbilityDescription("Fire fists"); }, banners->abilityDescription.get(),
         "Fire fists", banners->RoundTripTime2()},
        {[&] { banners->ShowLocationName("Docks"); }, banners->locationName.get(), "Entering Docks", 3.09f},
    };
    for (const Case& c : cases) {
        c.show();
        EXPECT_TRUE(On(c.banner)) << c.text;
        EXPECT_EQ(c.banner->text(), c.text);
        EXPECT_FLOAT_EQ(Alpha(c.banner), 0) << c.text;
        EXPECT_TRUE(On(banners->backdrop.get()));
        StepSeconds(0.6);
        EXPECT_FLOAT_EQ(Alpha(c.banner), 1) << c.text;
        EXPECT_FLOAT_EQ(banners->backdrop->alpha(), 1) << c.text;
        // Stops 0.2 s short of the end. For 3.09 that is a step of 2.29 s after the first 0.6 s,
        // so the banner is checked at 2.89 s and must be gone at 3.09 s.
        StepSeconds(c.roundTrip - 0.6 - 0.2);
        EXPECT_TRUE(On(c.banner)) << c.text;
        StepSeconds(0.2);
        EXPECT_FALSE(AnyOn()) << c.text;
    }
    int levelUps = 0;
    // Adds one for each match. Only the level-up row should play this sound, so five banners leave
    // a count of 1.
    for (const auto& played : engine::AudioManager::PlayedSounds()) levelUps += played == "new_level";
    EXPECT_EQ(levelUps, 1);
}

TEST_F(NotificationsTest, ALaterRequestHidesTheBannerAtOnceAndShowsItsOwnForTheWholeTime) {
    banners->ShowWave("WAVE 1");
    StepSeconds(1);
    banners->ShowWave("WAVE 2");
    EXPECT_EQ(banners->abilityDescription->text(), "WAVE 2");
    // At 1 s the first wave was fully opaque on this same text, so a zero without another step
    // shows that the fade started over.
    EXPECT_FLOAT_EQ(Alpha(banners->abilityDescription.get()), 0);
    EXPECT_FLOAT_EQ(banners->backdrop->alpha(), 0);
    // Gone 3.09 s after the second request, not after the first.
    StepSeconds(2.9);
    // This is 3.9 s after the first request, whose own end at 3.09 s must not have switched the
    // banner off.
    EXPECT_TRUE(On(banners->abilityDescription.get()));
    EXPECT_TRUE(On(banners->backdrop.get()));
    StepSeconds(0.2);
    EXPECT_FALSE(AnyOn());

    banners->ShowWaveCleared();
    StepSeconds(1);
    banners->ShowLevelUp();
    EXPECT_FALSE(On(banners->waveCleared.get()));
    EXPECT_TRUE(On(banners->levelUp.get()));
    // Paused, the banner waits with the game.
    engine::Time::SetTimeScale(0);
    // Longer than a whole round trip, so the banner would be gone if it ran on unscaled time.
    StepSeconds(5);
    EXPECT_TRUE(On(banners->levelUp.get()));
    engine::Time::SetTimeScale(1);
    StepSeconds(3.1);
    EXPECT_FALSE(AnyOn());
}

}  // namespace
}  // namespace ui_test
