#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "tests/game/ui/ui_fixture.h"

namespace super_punch_test {

using Orvik::RuntimeFlow::Enemy;

// The game scene on a save that selected the super punch (and carries a full meter), with the
// level's hero made by hand on the street and the game HUD shown; the hero takes input.
class SuperPunchFixture : public ui_test::UIFixture {
protected:
    void Boot(bool superpowerUsed = true, float carriedFill = 1) {
        engine::Prefs::SetString("SELECTED_SUPERPOWER", R"({"m_Value":1})");
        engine::Prefs::SetString("FTUE_STAGES",
                                 std::string(R"({"m_Value":{"firstTutorial":true,"superpowerUse":)") +
                                     (superpowerUsed ? "true" : "false") + "}}");
        engine::Prefs::SetString(
            "COMPLETION", R"({"m_Value":{"level":0,"superPunchFill":)" + std::to_string(carriedFill) + "}}");
        engine::SceneManager::LoadScene("Menu");
        Step(60);
        runtime = Runtime::Instance();
        manager = ui_test::UIManager::Instance();
        StepUntil([this] { return manager->inputAllowed; }, 60);
        location = runtime->CurrentLocation();
        hero = location->CreateCharacter(engine::Assets::Load<engine::GameObject>("templates/hero"),
                                         {0.5f, 0, 1});
        manager->GoToComposition(ui_test::Composition::GAME_HUD_MAIN);
        StepSeconds(0.5);
        runtime->inputEnabled = true;
    }
    void Tap(engine::Vector2 point) {
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, point);
        Step();
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, point);
        Step();
    }
    // The super-punch button: half the width, 12 % of the height from the bottom.
    void TapSuperPunch() { Tap({540, 0.12f * 1920}); }

    // An enemy of the level at that x, in the hero's side queue of that direction when `side` is
    // not 0.
    Enemy* AddEnemy(float x, int side = 0) {
        auto* enemy = MakeObject("enemy")->AddComponent<Enemy>();
        enemy->Health().Change(1000);
        enemy->Health().SetToMaximum();
        enemy->transform()->SetPosition({x, 0, 1});
        location->Enemies().emplace_back(enemy);
        if (side == 0) return enemy;
        auto& layers = hero->Layers();
        Orvik::RuntimeFlow::Character::Layer* layer = nullptr;
        for (auto& l : layers)
            if (l && l->direction == side) layer = l.get();
        if (!layer) {
            layers.push_back(std::make_shared<Orvik::RuntimeFlow::Character::Layer>());
            layers.back()->direction = side;
            layer = layers.back().get();
        }
        layer->enemies.emplace_back(enemy);
        return enemy;
    }

    Runtime* runtime = nullptr;
    ui_test::UIManager* manager = nullptr;
    Orvik::RuntimeFlow::Location* location = nullptr;
    Orvik::RuntimeFlow::Character* hero = nullptr;
};

}  // namespace super_punch_test
