/*
 * The fixture prepares what the selection screens depend on before a test builds one: ad and
 * analytics services that have had frames to settle, a preview stage and a tutorial overlay. A
 * test then edits the save or the data tables through Save() and Data(), and makes its screen
 * last, so that the layout reflects those edits. The helpers return plain pointers to objects
 * living in the engine's scene.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "engine/assets/instantiate.h"
#include "game/data/db.h"
#include "game/data/table_abilities.h"
#include "game/data/table_superpowers.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/meta/selection/screen_abilities.h"
#include "game/meta/selection/screen_superpowers.h"
#include "game/save/inventory.h"
#include "game/services/ads/ads_manager.h"
#include "game/services/analytics_aggregator.h"
#include "platform/publisher/publisher_sdk.h"
#include "tests/game/ui/ui_fixture.h"

namespace selection_test {

using AbilityID = Orvik::Data::AbilityData::ItemID;
using SuperpowerID = Orvik::Data::SuperpowerData::ItemID;
using Orvik::UI::AbilitiesPreviewScene;
using Orvik::UI::Composition;
using Orvik::UI::ScreenAbilities;
using Orvik::UI::ScreenSuperpowers;
using Orvik::UI::ScreenType;
using Orvik::UI::UIManager;

// The shipped stage, tutorial overlay and selection screens over a set-up save (every tutorial
// step still to come), with the publisher SDK answered so that videos can be shown.
class SelectionFixture : public ui_test::UIFixture {
protected:
    SelectionFixture() {
        Orvik::Ads::AdsManager::Instance();
        // The report delay is set to zero before the aggregator is first asked for, so its
        // settings can complete within the few frames stepped below. The loop stops as soon as
        // they have, and after ten frames at the latest.
        platform::PublisherSdk::Instance().settings.reportDelay = 0;
        Orvik::Analytics::AnalyticsAggregator::Instance();
        for (int i = 0; i < 10 && !Orvik::Analytics::AnalyticsAggregator::isSettingsComplit; ++i) Step();
        Step(2);
        stage = Load<AbilitiesPreviewScene>("templates/preview_stage");
        overlay = Load<FTUEUtility>("templates/ui/ftue_overlay");
    }

    // Makes a new instance of the template at each call and returns its T component, which is
    // looked up on the instance itself.
    template <class T>
    static T* Load(const char* path) {
        return engine::Instantiate(engine::Assets::Load<engine::GameObject>(path))->GetComponent<T>();
    }
    // Both accessors return the live singletons, so a write through them is what the code under
    // test reads.
    static Inventory& Save() { return *Inventory::Instance(); }
    static Orvik::Data::DB& Data() { return *Orvik::Data::DB::Instance(); }

    // A fresh screen laid out on the tables as they stand, as the UI manager would set it up.
    template <class T>
    T* MakeScreen(const char* path) {
        T* screen = AddTemplate<T>(path);
        // The screen is initialised, then hidden, and laid out last. Table or save changes made
        // after this point need a new screen to show in the layout.
        screen->InitializeScreen();
        screen->HideInstant();
        screen->TrueLayout();
        return screen;
    }
    ScreenAbilities* Abilities() { return MakeScreen<ScreenAbilities>("templates/ui/screen_abilities"); }
    ScreenSuperpowers* Superpowers() {
        return MakeScreen<ScreenSuperpowers>("templates/ui/screen_superpowers");
    }

    // Picks the items of one concrete type and keeps their order. An empty reference or another
    // type casts to null and is skipped, so placeholders can be counted apart from real slots.
    template <class T>
    static std::vector<T*> SlotsOf(const Orvik::UI::PagedSelectionScreen& screen) {
        std::vector<T*> found;
        for (const auto& ref : screen.abilityItems)
            if (auto* slot = dynamic_cast<T*>(ref.get())) found.push_back(slot);
        return found;
    }

    AbilitiesPreviewScene* stage = nullptr;
    FTUEUtility* overlay = nullptr;
};

}  // namespace selection_test
