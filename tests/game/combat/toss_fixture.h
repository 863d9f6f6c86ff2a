/*
 * Sets up a small playable level for throw tests and gives them helpers to fill it. The
 * constructor first writes graph, tables and templates into the temporary asset root, then creates
 * the runtime, the world, the hero and the damage values that read them. Crate and AddEnemy then
 * place props and enemies along x, at the hero's depth of z = 1, so distances in the tests are
 * plain differences in x. The toss settings are a member the hero points to, so a test changes the
 * hero's throw by changing toss.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "game/combat/character.h"
#include "game/combat/ragdoll.h"
#include "game/combat/toss_attack.h"
#include "game/combat/tossable_object.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/table_damage.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/flow/world.h"
#include "tests/game/core/game_fixture.h"

// A running level on one street span with the hero at x = 0 looking right, its throw in hand
// (reach 0.5 either side of each edge, toss range 1 to 6), and every attack of the damage table
// rolling exactly 10. Props are made from a 2-wide crate template, enemies stand in the hero's
// side layers of that span.
class TossFixture : public GameFixture {
protected:
    using Character = Orvik::RuntimeFlow::Character;
    using Enemy = Orvik::RuntimeFlow::Enemy;
    using TossableObject = Orvik::RuntimeFlow::TossableObject;
    using TossAttack = Orvik::RuntimeFlow::TossAttack;

    TossFixture() {
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::InitState(5);
        Write("graphs/empty.json", R"({"type": "FlowGraph", "graph": {"type": "Location"},
            "nodes": [{"id": "play", "type": "Play"}]})");
        // One location at position 0 and one normal level that points to it. The tables have to be
        // on disk before the runtime below asks for its current location.
        WriteData(R"([{"itemId": "LOCATION_1", "title": "Street", "so": "@graphs/empty"}])",
                  R"([{"type": "Normal", "levelIndex": 0, "location": 0}])");
        Write("templates/test_hero.json", R"({"type": "GameObject", "name": "Hero",
            "components": [{"type": "Ragdoll", "_bones": [{"_key": "Body", "_transform": "#Body"}]},
                           {"type": "Character", "_ragdoll": "#:Ragdoll", "_animator": "#:Animator",
                            "_health": {"_value": 100}},
                           {"type": "Animator", "runtimeAnimatorController": "@animators/hero_ingame"}],
            "children": [{"name": "Body", "components": [{"type": "Transform", "localPosition": [0, 1.2, 0]}]}]})");
        // The root's trigger collider is 2 wide and centred on x, so a crate at x = 3 covers 2 to
        // 4. The collider on the Solid child is a separate one that starts disabled; a hit is
        // expected to enable it.
        Write("templates/test_crate.json", R"({"type": "GameObject", "name": "Crate",
            "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 1]},
                           {"type": "Rigidbody", "isKinematic": true},
                           {"type": "TossableObject", "xCurve": [[0, 0], [1, 1]], "xDistance": 6,
                            "yCurve": [[0, 0.5], [1, 0.5]], "flyTime": 1, "crushFX": "Punch0",
                            "rb": "#:Rigidbody", "collid": "#Solid:BoxCollider", "visual": "#Visual:MeshRenderer"}],
            "children": [
              {"name": "Visual", "components": [{"type": "Transform", "localPosition": [0, 0.5, 0], "localScale": [2, 1, 1]},
                                                {"type": "MeshFilter", "mesh": "Cube"},
                                                {"type": "MeshRenderer", "sharedMaterials": ["@materials/props/crate"]}]},
              {"name": "Solid", "components": [{"type": "BoxCollider", "enabled": false}]}]})");
        runtime = MakeObject("Runtime")->AddComponent<Runtime>();
        Runtime::Instance();
        // At a scale of 1 game time follows the frames, so tests can count seconds as 60 steps
        // each.
        TimeManager::Instance()->SetTimeScale("standard", 1);
        runtime->inputEnabled = true;
        location = runtime->CurrentLocation();
        engine::GameObject* street = MakeObject("street");
        street->SetActive(false);
        street->AddComponent<World>();
        world = location->CreateWorld(street);
        auto span = std::make_shared<World::VerticalDomain>();
        span->leftBound = World::kLowestBound;
        // Replaces whatever spans the world had, so front() in AddEnemy is this one.
        world->_verticalDomains = {span};

        toss.SetName("toss");
        toss.attackID = Orvik::Data::DamageData::ItemID::TOSS;
        toss.leftPickOffset = {0.5f, 0.5f};
        toss.rightPickOffset = {0.5f, 0.5f};
        toss.tossDistance = {1, 6};
        toss.duration = 0.5f;
        // The prop leaves the hand halfway through the 0.5 s throw. A release time equal to the
        // duration would never let it go.
        toss.tossAnimationTimeOffset = 0.25f;
        runtime->shieldStealthy = engine::Assets::Load<engine::DataAsset>("abilities/shield_stealthy");
        hero = location->CreateCharacter(engine::Assets::Load<engine::GameObject>("templates/test_hero"),
                                         {0, 0, 1});
        // The hero keeps a pointer to the fixture's settings, so later changes to toss reach it
        // without another assignment.
        hero->tossAttack = &toss;
        hero->_directionLook = {1, 0};
        using Orvik::Data::DamageData;
        auto* table = Orvik::Data::DB::Instance()->damage();
        for (auto id : {DamageData::ItemID::PUNCH_0, DamageData::ItemID::PUNCH_1, DamageData::ItemID::PUNCH_2,
                        DamageData::ItemID::PUNCH_3, DamageData::ItemID::PUNCH_4, DamageData::ItemID::PUNCH_5,
                        DamageData::ItemID::TOSS}) {
            // A reference, so the table's own row changes. With both ends of the range at 10 and
            // no critical chance, a roll has a single possible result.
            DamageData& row = table->GetItem(id);
            row.damage = {10, 10};
            row.criticalChance = 0;
        }
    }

    // A crate from x - 1 to x + 1, started.
    TossableObject* Crate(float x) {
        engine::GameObject* made =
            engine::Instantiate(engine::Assets::Load<engine::GameObject>("templates/test_crate"));
        // The crate is placed before the step, so its first frame already runs at x and not at the
        // template's position.
        made->transform()->SetPosition({x, 0, 1});
        Step();
        return made->GetComponent<TossableObject>();
    }

    // A living enemy at x with a trigger-touchable collider and a body that can go limp; in the
    // hero's side layer on its side unless `queued` is false.
    Enemy* AddEnemy(float x, bool queued = true) {
        engine::GameObject* go = MakeObject("thug");
        // Inactive while it is put together, so the ragdoll is already linked when the enemy
        // becomes active.
        go->SetActive(false);
        auto* enemy = go->AddComponent<Enemy>();
        go->AddComponent<engine::BoxCollider>();
        enemy->_ragdoll = go->AddComponent<Ragdoll>();
        go->SetActive(true);
        enemy->transform()->SetPosition({x, 0, 1});
        // The maximum is raised first and the current value then filled up to it. Lost counts down
        // from this 1000, so the two numbers must change together.
        enemy->_health.Change(1000);
        enemy->_health.SetToMaximum();
        enemy->isAllowAttack = true;
        if (queued) {
            // An enemy exactly at the hero's x counts as being on the right. The side is fixed
            // here, so move the hero before adding enemies.
            const int side = x < hero->transform()->position().x ? -1 : 1;
            auto& layers = world->_verticalDomains.front()->_layers;
            std::shared_ptr<Character::Layer> layer;
            for (const auto& candidate : layers)
                if (candidate->direction == side) layer = candidate;
            // The first enemy on a side creates that side's layer, and later ones join it, so a
            // side has one layer however many enemies are added.
            if (!layer) {
                layer = std::make_shared<Character::Layer>();
                layer->direction = side;
                layers.push_back(layer);
            }
            layer->enemies.emplace_back(enemy);
        }
        // Unqueued enemies are listed here too: the blind spot check finds them although they
        // stand in no layer.
        location->Enemies().emplace_back(enemy);
        return enemy;
    }
    static engine::Collider* ColliderOf(Enemy* enemy) { return enemy->GetComponent<engine::BoxCollider>(); }
    engine::Collider* Ground() {
        engine::GameObject* ground = MakeObject("ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        return ground->AddComponent<engine::BoxCollider>();
    }
    // Holds for enemies that started with AddEnemy's 1000; after a test sets another health value
    // the result is no longer the damage taken.
    static float Lost(Enemy* enemy) { return 1000 - enemy->Health().CurrentValue(); }
    void HeroAt(float x) { hero->transform()->SetPosition({x, 0, 1}); }

    Runtime* runtime = nullptr;
    Orvik::RuntimeFlow::Location* location = nullptr;
    World* world = nullptr;
    Character* hero = nullptr;
    TossAttack toss;
};
