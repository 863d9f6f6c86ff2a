#pragma once

#include <memory>
#include <string>

#include "engine/core/find.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "tests/game/abilities/passive/ability_fixture.h"

// The ability fixture with enemies on either side of the hero, each in the queue of its side and
// lane (which it leaves when it dies), every roll fixed at 10, and hits sent to the hit hooks as
// a punch sends them.
class StrikeFixture : public AbilityFixture {
protected:
    StrikeFixture() { FixRoll(10); }

    // A live enemy at centre x on `side` of the hero (-1 left, +1 right), in lane `index`.
    Enemy* AddSideEnemy(float x, int side, float health = 1000, int index = 0) {
        auto* enemy = MakeObject("thug")->AddComponent<Enemy>();
        enemy->transform()->SetPosition({x, 0, 0});
        enemy->_health.Change(health);
        enemy->_health.SetToMaximum();
        enemy->_key = Orvik::Data::EnemiesData::ItemID::Fighter;
        enemy->isAllowAttack = true;
        enemy->_radius = 0.5f;
        enemy->_direction = {static_cast<float>(-side), 0, 0};
        auto& layers = world->_verticalDomains.front()->_layers;
        std::shared_ptr<Character::Layer> layer;
        for (const auto& candidate : layers)
            if (candidate->direction == side && candidate->index == index) layer = candidate;
        if (!layer) {
            layer = std::make_shared<Character::Layer>();
            layer->direction = side;
            layer->index = index;
            layers.push_back(layer);
        }
        layer->enemies.emplace_back(enemy);
        enemy->_activeLayer = layer;
        location->Enemies().emplace_back(enemy);
        return enemy;
    }

    static float Lost(Enemy* enemy) { return enemy->Health().Value() - enemy->Health().CurrentValue(); }

    // The hero's tap: the attacked side.
    void Face(int side) {
        hero->_direction = {side, 0};
        hero->_directionLook = {side, 0};
    }
    // The hit hooks for one enemy a punch strikes.
    void Hit(Enemy& enemy, float damage = 10) {
        hero->ForEachAbility<Orvik::RuntimeFlow::IAbilityInfluenceAttack>(
            [&](auto& a) { a.Influnce(*hero, enemy, damage); });
    }
    template <class T>
    static size_t Live() {
        return engine::FindObjectsOfType<T>().size();
    }
    // Steps frames until `done` holds, at most `limit`; the frames taken.
    template <class F>
    int StepUntil(F done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }
};
