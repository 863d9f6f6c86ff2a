#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/combat/character.h"
#include "game/enemies/bandit_ai.h"
#include "game/enemies/enemy.h"
#include "game/enemies/thug_ai.h"
#include "game/flow/eye.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using engine::Vector3;
using Orvik::RuntimeFlow::BanditAI;
using Orvik::RuntimeFlow::Character;
using Orvik::RuntimeFlow::Enemy;
using Orvik::RuntimeFlow::ThugAI;

class EyeFramingTest : public LevelGraphFixture {
protected:
    template <class T>
    T* FromTemplate(const std::string& path) {
        engine::GameObject* made = engine::Instantiate(engine::Assets::Load<engine::GameObject>(path));
        T* component = made->GetComponent<T>();
        if (!component) throw std::runtime_error(path + " has no such component");
        return component;
    }
    // Where the point shows in the game camera's picture, 0..1 across and up.
    Vector3 Shown(const Vector3& world) const { return eye->Camera()->WorldToViewportPoint(world); }
    void ExpectFramed(const Vector3& world, const std::string& what) const {
        const Vector3 v = Shown(world);
        // A little inside the edges: a body cut by the frame does not read.
        constexpr float kMargin = 0.03f;
        EXPECT_GT(v.z, 0) << what;
        EXPECT_GT(v.x, kMargin) << what << " at " << world.x << ", " << world.y;
        EXPECT_LT(v.x, 1 - kMargin) << what << " at " << world.x << ", " << world.y;
        EXPECT_GT(v.y, kMargin) << what << " at " << world.x << ", " << world.y;
        EXPECT_LT(v.y, 1 - kMargin) << what << " at " << world.x << ", " << world.y;
    }

    Eye* eye = nullptr;
};

// The fight reads on a phone held upright: the hero, and an enemy on either side standing where
// its blow reaches the hero, with its telegraph and its health bar, are inside the picture.
TEST_F(EyeFramingTest, TheHeroAndAnEnemyAtItsStrikingDistanceOnEitherSideAreInThePicture) {
    engine::Screen::SetResolution(540, 960);
    LoadMenu();
    eye = Eye::Instance();
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(eye->Camera(), nullptr);

    auto* hero = FromTemplate<Character>("templates/hero");
    const Vector3 at{40, 0, 0};
    hero->transform()->SetPosition(at);
    eye->Track(hero->transform());
    eye->UpdateImmediately();

    for (const Vector3& p : {at, at + Vector3{-hero->Radius(), 0, 0}, at + Vector3{hero->Radius(), 0, 0},
                             at + hero->HealthBarOffset()})
        ExpectFramed(p, "the hero");

    struct Kind {
        const char* path;
        float reach;      // the behaviour's strike distance
        float telegraph;  // how far its telegraph reaches ahead of it (0: none)
    };
    std::vector<Kind> kinds;
    {
        auto* thug = FromTemplate<ThugAI>("templates/enemies/big_fighter");
        kinds.push_back({"templates/enemies/big_fighter", thug->_distanceAttack, 2.2f});
        auto* bandit = FromTemplate<BanditAI>("templates/enemies/fighter");
        kinds.push_back({"templates/enemies/fighter", bandit->_distanceAttack, 0});
    }
    for (const Kind& kind : kinds) {
        auto* enemy = FromTemplate<Enemy>(kind.path);
        // A blow lands while the enemy's distance to the hero is below its reach less its body.
        const float centre = kind.reach + hero->Radius();
        for (const int side : {-1, 1}) {
            const std::string what = std::string(kind.path) + (side < 0 ? " on the left" : " on the right");
            const Vector3 stands = at + Vector3{side * centre, 0, 0};
            ExpectFramed(stands + Vector3{side * enemy->Radius(), 0, 0}, what + ", its far side");
            ExpectFramed(stands + enemy->_offsetHpBar, what + ", its health bar");
            if (kind.telegraph > 0)
                ExpectFramed(stands - Vector3{side * kind.telegraph, 0, 0}, what + ", telegraph");
        }
    }
}

}  // namespace
