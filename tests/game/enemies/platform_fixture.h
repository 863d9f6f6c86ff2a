#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/enemies/tall_object.h"
#include "tests/game/enemies/enemy_fixture.h"

// A street with one platform at x = 10: street level until 8, the raised span 8..12 at height 1.5,
// street level from 12. The enemies' paths run from the ground at 6.5 up to 9 on the left and from
// 13.5 up to 11 on the right. The street's own step is off, so the platform runs alone.
class PlatformFixture : public EnemyFixture {
protected:
    PlatformFixture() {
        world = MakeStreet({{-100, 0}, {8, 1.5f}, {12, 0}});
        left = world->_verticalDomains[0];
        top = world->_verticalDomains[1];
        right = world->_verticalDomains[2];
        world->SetEnabled(false);
        world->gameObject()->SetActive(true);
        engine::GameObject* object = MakeObject("Platform", world->transform());
        object->transform()->SetPosition({10, 0, 1});
        platform = object->AddComponent<TallObject>();
        platform->leftSpotEnemy.FlyPoints = {{-3.5f, 0, 0}, {-2.6f, 2.3f, 0}, {-1, 1.5f, 0}};
        platform->rightSpotEnemy.FlyPoints = {{3.5f, 0, 0}, {2.6f, 2.3f, 0}, {1, 1.5f, 0}};
        platform->leftSpotHero.FlyPoints = {{-3.75f, 0, 0}, {-0.5f, 1.5f, 0}};
        platform->rightSpotHero.FlyPoints = {{3.75f, 0, 0}, {0.5f, 1.5f, 0}};
        top->tallObject = platform;
    }

    // An enemy of `radius` standing at x on the span there, queued on its side of the hero.
    Enemy* EnemyAt(float x, float radius = 0.4f, int lane = 0) {
        Enemy* enemy = MakeEnemy(x, 100, lane);
        enemy->SetRadius(radius);
        return enemy;
    }

    World* world = nullptr;
    std::shared_ptr<World::VerticalDomain> left, top, right;
    TallObject* platform = nullptr;
};
