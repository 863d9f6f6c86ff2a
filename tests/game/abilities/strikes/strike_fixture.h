#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/find.h"
#include "game/abilities/i_ability_influence_attack.h"
#include "game/combat/fx_item.h"
#include "tests/game/abilities/passive/ability_fixture.h"

// The ability fixture with enemies on either side of the hero, each in the queue of its side and
// lane (which it leaves when it dies) and on the street's span, every roll fixed at 10, and hits sent to the
// hit hooks as a punch sends them.
class StrikeFixture : public AbilityFixture {
protected:
    StrikeFixture() { FixRoll(10); }

    // A live enemy at centre x on `side` of the hero (-1 left, +1 right), in lane `lane` of that
    // side; it leaves its queue when it dies.
    Enemy* AddSideEnemy(float x, int side, float health = 1000, int lane = 0) {
        // The fixture keys its layers by index alone: each side gets its own.
        const int index = 2 * lane + (side < 0 ? 1 : 0);
        Enemy* enemy = AddEnemy(x, index, health);
        for (const auto& layer : world->_verticalDomains.front()->_layers)
            if (layer->index == index) {
                layer->direction = side;
                enemy->_activeLayer = layer;
            }
        enemy->_direction = {static_cast<float>(-side), 0, 0};
        // Pushes need the street span it stands on.
        enemy->_location = location.get();
        enemy->_activeDomain = world->_verticalDomains.front();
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
    // The shipped effect templates of these types, in the scene's effect pool.
    static void AddEffects(std::initializer_list<std::pair<Orvik::FX::FXType, const char*>> effects) {
        for (auto [type, path] : effects)
            Orvik::FX::FXPool::Instance()->_continers.push_back(
                {type, engine::Assets::Load<engine::GameObject>(std::string("templates/fx/") + path)});
    }
    // The live effects of that type, active in the scene.
    static std::vector<Orvik::FX::FXItem*> Shown(Orvik::FX::FXType type) {
        std::vector<Orvik::FX::FXItem*> shown;
        for (const auto& container : Orvik::FX::FXPool::Instance()->_continers)
            if (container.type == type)
                for (auto* item : engine::FindObjectsOfType<Orvik::FX::FXItem>())
                    if (item->Template() == container.gameObject.get() &&
                        item->gameObject()->activeInHierarchy())
                        shown.push_back(item);
        return shown;
    }
    // The ability asset at `path` (no extension) is refused at load, naming its file and `field`.
    static void ExpectAbilityRefused(const std::string& path, const std::string& field) {
        try {
            engine::Assets::Load<Orvik::RuntimeFlow::Ability>(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path + ".json"), std::string::npos) << what;
            EXPECT_NE(what.find(field), std::string::npos) << what;
        }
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
