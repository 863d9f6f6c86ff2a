#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/combat/character.h"
#include "game/combat/i_damageable.h"
#include "game/core/runtime.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "tests/game/ui/ui_fixture.h"

namespace super_punch_test {

// An enemy that notes the hits it takes and the game time of each.
class Dummy : public Orvik::RuntimeFlow::Enemy, public Orvik::RuntimeFlow::IDamageable {
public:
    std::vector<engine::Ref<Orvik::RuntimeFlow::Affector>>& Affectors() override { return affectors; }
    bool IsDead() const override { return Enemy::IsDead(); }
    Orvik::RuntimeFlow::Affector* AddAffectorFrom(Orvik::RuntimeFlow::Affector*) override { return nullptr; }
    void RemoveAffector(Orvik::RuntimeFlow::Affector*) override {}
    void AddDamage(float damage, Orvik::RuntimeFlow::IAttacker* attacker, Orvik::RuntimeFlow::AttackType,
                   bool, bool) override {
        hits.push_back(engine::Time::time());
        lastDamage = damage;
        hadAttacker = attacker != nullptr;
    }
    ::Ragdoll* Ragdoll() const override { return nullptr; }

    std::vector<double> hits;
    float lastDamage = 0;
    bool hadAttacker = false;
    std::vector<engine::Ref<Orvik::RuntimeFlow::Affector>> affectors;
};

// The game scene on a save that selected the super punch (and carries a full meter), with the
// level's hero made by hand on the street and the game HUD shown; the hero takes input.
class SuperPunchFixture : public ui_test::UIFixture {
protected:
    void Boot(bool superpowerUsed = true, float carriedFill = 1) {
        engine::Prefs::SetString("SELECTED_SUPERPOWER", R"({"m_Value":1})");
        engine::Prefs::SetString("FTUE_STAGES", std::string(R"({"m_Value":{"superpowerUse":)") +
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
    Dummy* AddEnemy(float x, int side = 0) {
        auto* enemy = MakeObject("dummy")->AddComponent<Dummy>();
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
