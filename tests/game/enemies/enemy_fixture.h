/*
 * Builds small levels for the enemy tests: a street of height spans, a hero, and enemies whose AI
 * records what it is told. A test that needs queues makes the street and the hero before its
 * enemies, because an enemy takes its place in a queue while it is being made. Hero, street and
 * enemies are all tied to one Location that the fixture owns.
 */
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "game/combat/character.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/flow/world.h"
#include "tests/game/core/game_fixture.h"

// Counts what the actor tells its behaviour.
class RecordingAI : public Orvik::RuntimeFlow::AI {
public:
    // The base runs first and the amount is stored as it arrives, so the list shows cuts the enemy
    // made before: a hit of 80 on 50 health is listed as 50.
    void OnDamage(float damage, Orvik::RuntimeFlow::IAttacker* attacker,
                  Orvik::RuntimeFlow::AttackType type) override {
        AI::OnDamage(damage, attacker, type);
        damages.push_back(damage);
    }
    void OnDeath() override {
        AI::OnDeath();
        ++deaths;
    }
    // Takes the place of the base's modifier; at the default factor 1 damage passes unchanged, at
    // 0.25 a hit of 20 becomes 5.
    float DamageModifier(float damage, Orvik::RuntimeFlow::IAttacker*,
                         Orvik::RuntimeFlow::AttackType) override {
        return damage * damageFactor;
    }
    // This and the next two count without calling the base, so the base's reactions do not run; a
    // test that wants them calls the AI version by its qualified name.
    void OnActiveRagdoll() override { ++ragdolls; }
    void OnDeactiveRagdoll() override { ++standUps; }
    void OnFly() override { ++flights; }
    std::vector<float> damages;
    int deaths = 0;
    int ragdolls = 0;
    int standUps = 0;
    int flights = 0;
    float damageFactor = 1;
};

// A level of its own: a street of spans (left bound, height) and an idle hero, with enemies made
// and set up on it. The hero and street objects stay inactive, so only the enemies run.
class EnemyFixture : public GameFixture {
protected:
    using Enemy = Orvik::RuntimeFlow::Enemy;
    using Location = Orvik::RuntimeFlow::Location;

    EnemyFixture() {
        engine::Types::Register<RecordingAI, Orvik::RuntimeFlow::AI>("RecordingAI");
        location = std::make_unique<Location>();
        // The enemies-damage booster at levels 0, 1, 2: none, 30 % and more than all health.
        std::ifstream in(root / "tables/boosters.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string boosters = text.str();
        // 15 is the length of the replaced list. Should the table no longer contain it, find gives
        // npos and replace throws, so the tests stop here rather than run on other percentages.
        boosters.replace(boosters.find("[0, 10, 20, 30]"), 15, "[0, 30, 100, 100]");
        Write("tables/boosters.json", boosters);
    }

    World* MakeStreet(const std::vector<std::pair<float, float>>& spans) {
        engine::GameObject* street = MakeObject("Street");
        street->SetActive(false);
        street->AddComponent<World>();
        World* world = location->CreateWorld(street);
        for (auto [leftBound, height] : spans) {
            auto span = std::make_shared<World::VerticalDomain>();
            span->leftBound = leftBound;
            span->height = height;
            span->IsGround = height == 0;
            world->_verticalDomains.push_back(span);
        }
        return world;
    }
    Orvik::RuntimeFlow::Character* MakeHero(float x) {
        engine::GameObject* hero = MakeObject("Hero");
        hero->SetActive(false);
        hero->AddComponent<Orvik::RuntimeFlow::Character>();
        return location->CreateCharacter(hero, {x, 0, 1});
    }
    // An enemy at x with a body whose pelvis has a rigid body, set up on the level.
    Enemy* MakeEnemy(float x, float health = 100, int lane = 0, const std::string& name = "Bandit") {
        engine::GameObject* object = MakeObject(name);
        // Kept inactive until bones and health are in place, so that nothing of the enemy runs
        // half built.
        object->SetActive(false);
        object->transform()->SetPosition({x, 0, 1});
        Enemy* enemy = object->AddComponent<Enemy>();
        ai = object->AddComponent<RecordingAI>();
        engine::GameObject* body = MakeObject("Body", object->transform());
        engine::GameObject* pelvis = MakeObject("Pelvis", body->transform());
        pelvis->transform()->SetLocalPosition({0, 1, 0});
        auto* ragdoll = body->AddComponent<::Ragdoll>();
        Ragdoll::Bone bone;
        bone._key = BoneType::Pelvis;
        bone._transform = pelvis->transform();
        bone._rigidbody = pelvis->AddComponent<engine::Rigidbody>();
        ragdoll->_bones.push_back(bone);
        ragdoll->_rigidbodys.push_back(bone._rigidbody);
        enemy->_ragdoll = ragdoll;
        // Health goes in before activation and set-up, since the booster's cut works on the
        // starting value: 200 becomes 140 at level 1.
        enemy->_health.Change(health);
        object->SetActive(true);
        enemy->Setup(location.get(), Orvik::Data::EnemiesData::ItemID::Fighter, lane, nullptr);
        return enemy;
    }
    // The queue the enemy stands in, as its members' x positions.
    static std::vector<float> QueueXs(const Enemy* enemy) {
        std::vector<float> xs;
        // An enemy without a queue gives an empty list, not an error.
        if (auto* layer = enemy->EnemyLayer())
            for (const auto& member : layer->enemies) xs.push_back(member->Position().x);
        return xs;
    }

    std::unique_ptr<Location> location;
    // The AI of the enemy made last; a test with several enemies reaches the earlier ones through
    // their AI().
    RecordingAI* ai = nullptr;
};
