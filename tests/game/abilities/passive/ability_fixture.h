#pragma once

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/random.h"
#include "game/abilities/ability.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/combat/punch_attack.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/flow/world.h"
#include "tests/game/core/game_fixture.h"

// The hero at x = 0 facing right on one street span with the shipped abilities and effect pool,
// a punch of reach 6 in its combo, and enemies placed in its right-hand layers.
class AbilityFixture : public GameFixture {
protected:
    using Character = Orvik::RuntimeFlow::Character;
    using Enemy = Orvik::RuntimeFlow::Enemy;
    using DamageId = Orvik::Data::DamageData::ItemID;

    AbilityFixture() {
        engine::Random::InitState(5);
        location = std::make_shared<Orvik::RuntimeFlow::Location>();
        engine::GameObject* street = MakeObject("street");
        street->SetActive(false);
        street->AddComponent<::World>();
        world = location->CreateWorld(street);
        auto span = std::make_shared<::World::VerticalDomain>();
        span->leftBound = ::World::kLowestBound;
        world->_verticalDomains = {span};
        // The effect pool of the game scene.
        engine::GameObject* pool = MakeObject("FXPool");
        pool->SetActive(false);
        auto* fx = pool->AddComponent<Orvik::FX::FXPool>();
        for (auto [type, path] : {std::pair{Orvik::FX::FXType::FuryUse, "templates/fx/fury_use"},
                                  std::pair{Orvik::FX::FXType::StunStacks, "templates/fx/stun_stacks"},
                                  std::pair{Orvik::FX::FXType::Stun, "templates/fx/stun"}})
            fx->_continers.push_back({type, engine::Assets::Load<engine::GameObject>(path)});
        pool->SetActive(true);

        hero = MakeObject("hero")->AddComponent<Character>();
        hero->Setup(location.get());
        hero->_directionLook = {1, 0};
        hero->_health.Change(100);
        hero->_health.SetToMaximum();
        punch.SetName("jab");
        punch.attackID = DamageId::PUNCH_0;
        punch._dashDistance = 6;
        punch._dashSpeed = 15;
        punch._duration = 0.25f;
        punch._damageOffset = 0.5f;
        punch._dashDuration = 0.25f;
        punch._moveDuration = 0.3f;
        punch._moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        punch._backoffCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        punch._dashAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        punch.SetCharacter(hero);
        // The hero's only combo: a combo's end draws the next from these.
        hero->_combos = {{&punch}};
        hero->_attacks = {&punch};
        hero->current = &punch;
        hero->_availableAttacks = {DamageId::PUNCH_0};
        hero->_currentAttack = 0;
    }
    ~AbilityFixture() override { Character::IsInvulnerable().Dispose(); }

    // The shipped asset as a template, its levels replaced when given.
    template <class T>
    T* Template(const std::string& path) {
        return engine::Assets::Load<T>("abilities/" + path);
    }
    // The hero's copy of the template under its own id.
    template <class T>
    T* Give(T* asset) {
        hero->AddAbility(asset, asset->abilityID);
        return hero->HasAbility<T>();
    }

    // A live enemy at centre x in the hero's right-hand layer `index`, facing the hero.
    Enemy* AddEnemy(float x, int index = 0, float health = 1000,
                    Orvik::Data::EnemiesData::ItemID kind = Orvik::Data::EnemiesData::ItemID::Fighter) {
        auto* enemy = MakeObject("thug")->AddComponent<Enemy>();
        enemy->transform()->SetPosition({x, 0, 0});
        enemy->_health.Change(health);
        enemy->_health.SetToMaximum();
        enemy->_key = kind;
        enemy->isAllowAttack = true;
        enemy->_radius = 0.5f;
        enemy->_direction = {-1, 0, 0};
        auto& layers = world->_verticalDomains.front()->_layers;
        std::shared_ptr<Character::Layer> layer;
        for (const auto& candidate : layers)
            if (candidate->index == index) layer = candidate;
        if (!layer) {
            layer = std::make_shared<Character::Layer>();
            layer->direction = 1;
            layer->index = index;
            layers.push_back(layer);
        }
        layer->enemies.emplace_back(enemy);
        location->Enemies().emplace_back(enemy);
        return enemy;
    }

    // Every roll of every attack is exactly `damage`, critical or not; no record chance of a critical.
    static void FixRoll(float damage) {
        for (auto& row : Orvik::Data::DB::Instance()->damage()->Items()) {
            row.damage = {damage, damage};
            row.criticalDamage = {damage, damage};
            row.criticalChance = 0;
        }
    }
    float Roll(DamageId attack) {
        bool crit = false;
        return Orvik::Data::DB::Instance()->damage()->GetFullDamage(attack, hero->Abilities(), crit);
    }

    // One whole punch to the right, dash and all.
    void Punch() {
        punch.Do({1, 0}, *hero, *location);
        for (int i = 0; i < 200 && punch.InProcess(); ++i) {
            punch.Process({1, 0}, *hero, *location);
            Step();
        }
    }

    std::shared_ptr<Orvik::RuntimeFlow::Location> location;
    ::World* world = nullptr;
    Character* hero = nullptr;
    Orvik::RuntimeFlow::PunchAttack punch;
};
