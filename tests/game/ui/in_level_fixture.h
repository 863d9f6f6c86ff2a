#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"
#include "game/services/analytics/analytics_adapter.h"
#include "game/services/analytics_aggregator.h"
#include "platform/ads/ad_sdk.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/ui/ui_fixture.h"

namespace ui_test {

// Keeps what reached the product-analytics route.
class AmpRecorder : public Orvik::Analytics::AnalyticsAdapter {
public:
    bool Initialized() const override { return true; }
    void LogEventWithParameters(const std::string& name,
                                const Orvik::Analytics::AnalyticsParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    void LogEventWithoutParameters(const std::string& name) override {
        events.emplace_back(name, Orvik::Analytics::AnalyticsParameters{});
    }

    // The parameters of each event of that name, in order.
    std::vector<Orvik::Analytics::AnalyticsParameters> Of(const std::string& name) const {
        std::vector<Orvik::Analytics::AnalyticsParameters> out;
        for (const auto& [event, parameters] : events)
            if (event == name) out.push_back(parameters);
        return out;
    }

    std::vector<std::pair<std::string, Orvik::Analytics::AnalyticsParameters>> events;
};

// The game scene over an in-memory save that is past its first session and its tutorials. Lobby() waits in
// the level's lobby; Fight() then presses Play and waits for the hero in the fight with the HUD up. The
// publisher SDK and the ad SDK answer at once; the product-analytics route is recorded.
class InLevelFixture : public UIFixture {
protected:
    using Amp = Orvik::Analytics::AnalyticsType;

    InLevelFixture() {
        platform::PublisherSdk::Instance().settings.reportDelay = 0;
        platform::PublisherSdk::Instance().settings.levelAnswerDelay = 0;
        Orvik::Analytics::AnalyticsAggregator::Instance();
        StepUntil([] { return Orvik::Analytics::AnalyticsAggregator::isSettingsComplit; }, 20);
        Save().ftueState.SetValue(Inventory::FTUEState::NONE);
        // No tutorial step: its blackout would take the presses.
        Inventory::FTUEStages stages = Save().ftueStages.Value();
        stages.firstTutorial = true;
        stages.backdash = true;
        Save().ftueStages.SetValue(stages);
    }
    ~InLevelFixture() override {
        if (auto* aggregator = Orvik::Analytics::AnalyticsAggregator::Instance())
            aggregator->adapters.erase(Amp::Amplitude);
    }

    static Inventory& Save() { return *Inventory::Instance(); }
    static platform::AdSdkSettings& Ads() { return platform::AdSdk::Instance().settings; }

    // The game scene on the level at that index; `beforeLoad` runs just before it loads.
    void Load(int level, const std::function<void()>& beforeLoad = {}) {
        Save().SetCompletion(level, 0, 0);
        if (beforeLoad) beforeLoad();
        // As the way back to the menu does: a request left by the case before would freeze it.
        TimeManager::Instance()->Reset();
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        runtime = ::Runtime::Instance();
        manager = UIManager::Instance();
        if (!runtime) throw std::runtime_error("the game scene did not load");
        Orvik::Analytics::AnalyticsAggregator::Instance()->adapters[Amp::Amplitude] = &amp;
    }
    // The same, then its lobby.
    void Lobby(int level, const std::function<void()>& beforeLoad = {}) {
        Load(level, beforeLoad);
        if (!StepUntil(
                [this] {
                    return manager->inputAllowed && manager->CurrentComposition() == Composition::META_MAIN;
                },
                900))
            ADD_FAILURE() << "the lobby did not open";
    }
    void Fight(int level = 1) {
        Lobby(level);
        runtime->Play();
        if (!StepUntil(
                [this] {
                    return Hero() && runtime->inputEnabled &&
                           manager->CurrentComposition() == Composition::GAME_HUD_MAIN &&
                           !manager->transiting;
                },
                1800))
            ADD_FAILURE() << "the fight did not begin";
    }

    Orvik::RuntimeFlow::Location* Location() const { return runtime ? runtime->CurrentLocation() : nullptr; }
    Orvik::RuntimeFlow::Character* Hero() const {
        Orvik::RuntimeFlow::Location* location = Location();
        return location ? location->Character() : nullptr;
    }
    // A press and release at that pixel of the screen (from its lower left), a frame each.
    void Tap(float x, float y) {
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, {x, y});
        Step();
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, {x, y});
        Step();
    }
    static float PauseScale() { return TimeManager::Instance()->GetTimeScale("PauseMenu"); }

    ::Runtime* runtime = nullptr;
    UIManager* manager = nullptr;
    AmpRecorder amp;
};

}  // namespace ui_test
