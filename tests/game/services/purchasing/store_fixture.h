#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/core/game_types.h"
#include "game/data/db.h"
#include "game/data/table_purchases.h"
#include "game/save/inventory.h"
#include "game/services/shop_manager.h"
#include "game/ui/loader_node.h"
#include "game/ui/popup_no_internet.h"
#include "game/ui/ui_manager.h"
#include "platform/store/store.h"
#include "tests/support/app_fixture.h"

namespace store_test {

using Orvik::Data::PurchaseKey;
using Orvik::Purchasing::ShopManager;
using Orvik::UI::Composition;
using Orvik::UI::ScreenType;
using Orvik::UI::UIManager;

constexpr const char* kNoAds = "com.sidestrike.noads";
constexpr const char* kStarterPack = "com.sidestrike.starterpack";
constexpr const char* kHero1 = "com.sidestrike.hero1";

// The shipped purchases table and screen layouts, a UI manager holding the loader and the
// no-internet popup (and whatever a test adds before MakeUI), the store manager and the store
// stand-in. The save is in memory unless a test opens a file.
class StoreFixture : public AppFixture {
protected:
    // The manager is up before any screen, as the loading scene leaves it for the game's.
    StoreFixture() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        shop = ShopManager::Instance();
    }

    template <class T>
    T* AddTemplate(const std::string& path) {
        auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>(path));
        T* screen = copy->GetComponent<T>();
        screens.push_back(screen);
        return screen;
    }
    // The manager over the loader, the no-internet popup and the screens added so far.
    void MakeUI(bool withLoader = true) {
        if (withLoader) loader = AddTemplate<Orvik::UI::LoaderNode>("templates/ui/loader_node");
        AddTemplate<Orvik::UI::PopupNoInternet>("templates/ui/popup_no_internet");
        engine::GameObject* go = MakeObject("UIManager");
        go->SetActive(false);
        ui = go->AddComponent<UIManager>();
        for (Orvik::UI::Screen* screen : screens) ui->screens.push_back(screen);
        ui->compositions = {{Composition::META_MAIN, {ScreenType::BUTTON_NO_ADS}},
                            {Composition::OFFER_NO_ADS, {ScreenType::POPUP_NO_ADS}}};
        for (const auto& [composition, types] : moreCompositions) {
            auto& list = ui->compositions[composition];
            list.insert(list.end(), types.begin(), types.end());
        }
        go->SetActive(true);
    }
    // The loading screen's start, then the frames the store needs to answer.
    void StartStore() {
        shop = ShopManager::Instance();
        Listen();
        shop->canBeInitialized = true;
        shop->Initialize();
        Step(2);
    }
    void Listen() {
        events.clear();
        subscriptions.clear();
        subscriptions.push_back(shop->PurchaseSuccessfullyCompleted.Subscribe(
            [this](bool ok, const std::string& id) { events.push_back((ok ? "true " : "false ") + id); }));
        subscriptions.push_back(shop->PurchasesRestored.Subscribe(
            [this](bool ok) { events.push_back(ok ? "restored true" : "restored false"); }));
    }
    static platform::Store& Store() { return platform::Store::Instance(); }
    static Inventory& Save() { return *Inventory::Instance(); }
    static int Count(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    static std::filesystem::path TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sidestrike-shop-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::vector<Orvik::UI::Screen*> screens;
    // Screens a test adds to the compositions above, or compositions of its own.
    std::map<Composition, std::vector<ScreenType>> moreCompositions;
    Orvik::UI::LoaderNode* loader = nullptr;
    UIManager* ui = nullptr;
    ShopManager* shop = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace store_test
