/*
 * Checks the mines the hero drops when dashing backwards, from the draw that starts a series to
 * the blast. The first test goes through the ability itself, while those about fuse, reach and
 * effect place single mines straight from its template with a chosen fuse. Mines destroy
 * themselves, so tests hold them in a Ref, which turns empty when the mine is gone. A last test,
 * on a fixture without the mine effects, loads data that lacks a proper mine template.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "game/abilities/strikes/ability_backdash_mine.h"
#include "tests/game/abilities/strikes/strike_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Mine = AbilityBackdashMineMine;
using Orvik::FX::FXType;

class AbilityBackdashMineTest : public StrikeFixture {
protected:
    AbilityBackdashMineTest() { AddEffects({{FXType::GrenadeThugExplosion, "grenade_thug_explosion"}}); }

    // The shipped mines at level 1 (chance 30, 80 % of the special damage), the hero facing right.
    AbilityBackdashMine* GiveMines() { return Give(Template<AbilityBackdashMine>("backdash_mines")); }
    // Moves the shared random source on until its next draw of 0 to 99 is `draw`.
    static void NextDrawIs(int draw) {
        // Each miss keeps the source moved on, and the match puts back the state from just before
        // it, so the next draw repeats it. `draw` has to lie from 0 to 99, or the loop never ends.
        for (;;) {
            const auto state = engine::Random::state();
            if (engine::Random::Range(0, 100) == draw) {
                engine::Random::SetState(state);
                return;
            }
        }
    }
    void Backdash(AbilityBackdashMine& mines) { mines.ActionAbility({-1, 0}, *hero); }
    // A mine of the shipped template at x, armed by the hero with that fuse.
    Mine* PlaceMine(AbilityBackdashMine& mines, float x, float fuse = 3) {
        // Made directly from the template and not through a backdash, so it needs no roll and this
        // helper adds it to no series.
        Mine* mine = engine::Instantiate(mines._minePrefab.get(), {x, 0, 0}, engine::QuaternionIdentity);
        mine->Setup(*hero);
        // 80 % of a special damage of 10. Damage and fuse are set after Setup, so they stand
        // whatever it gives the mine.
        mine->damage = 8;
        mine->timer = fuse;
        return mine;
    }
};

TEST_F(AbilityBackdashMineTest, ASeriesStartsOnADrawBelowTheChanceAndTakesFourBackdashes) {
    // An unchanged random state is the proof that no roll was made, which an empty list alone
    // would not show.
    AbilityBackdashMine* mines = GiveMines();
    // A tap towards the side the hero faces neither rolls nor drops.
    auto before = engine::Random::state();
    mines->ActionAbility({1, 0}, *hero);
    EXPECT_EQ(engine::Random::state(), before);
    EXPECT_TRUE(mines->_mines.empty());

    NextDrawIs(30);
    Backdash(*mines);
    EXPECT_TRUE(mines->_mines.empty()) << "30 is not below a chance of 30";
    NextDrawIs(29);
    Backdash(*mines);
    ASSERT_EQ(mines->_mines.size(), 1u);
    // A series has four mines, and the one just dropped leaves three.
    EXPECT_EQ(mines->_currentCountMines, 3);
    EXPECT_FLOAT_EQ(mines->_mines[0]->damage, 10 * 0.8f);
    EXPECT_FLOAT_EQ(mines->_mines[0]->timer, 3);
    for (int i = 0; i < 4; ++i) {
        // The passes stand at -1, -2, -3 and -4. The first three drop the rest of the series, so
        // the last mine lies at -3 and nothing is dropped at -4.
        hero->transform()->SetPosition({-1.0f - i, 0, 0});
        // A roll would fail now: the series alone drops these.
        NextDrawIs(99);
        Backdash(*mines);
    }
    ASSERT_EQ(mines->_mines.size(), 4u) << "the fifth backdash drops nothing";
    EXPECT_FLOAT_EQ(mines->_mines[3]->transform()->position().x, -3);
    // Once every mine has gone off, a backdash rolls again.
    StepUntil([&] { return Live<Mine>() == 0; }, 200);
    NextDrawIs(0);
    Backdash(*mines);
    // One and not five: the new series starts its list afresh.
    EXPECT_EQ(mines->_mines.size(), 1u);
}

TEST_F(AbilityBackdashMineTest, TheFuseRunsOnGameTime) {
    AbilityBackdashMine* mines = GiveMines();
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        // At half speed the fuse of 3 takes 6 s of frames, 360 instead of 180, which stays below
        // the limit of 600.
        engine::Time::SetTimeScale(scale);
        Mine* mine = PlaceMine(*mines, 0);
        engine::Ref<Mine> ref = mine;
        const int frames = StepUntil([&] { return !ref; }, 600);
        // Allows two frames either way for the start and the end of the fuse.
        EXPECT_NEAR(frames / 60.0f, 3 / scale, 2.01f / 60);
    }
    // The time scale is global and would slow down the tests that follow.
    engine::Time::SetTimeScale(1);
}

TEST_F(AbilityBackdashMineTest, TheTriggerAndTheBlastReachMeasureToTheBodyEdge) {
    AbilityBackdashMine* mines = GiveMines();
    Enemy* edge = AddSideEnemy(2, 1);  // body edge 1.5 from the mine
    // The fuse lasts 30 frames, so after 20 only the trigger could have set the mine off.
    engine::Ref<Mine> mine = PlaceMine(*mines, 0, 0.5f);
    Step(20);
    ASSERT_TRUE(mine) << "1.5 is beyond the trigger range";
    EXPECT_FLOAT_EQ(Lost(edge), 0);
    StepUntil([&] { return !mine; }, 60);
    EXPECT_FLOAT_EQ(Lost(edge), 8) << "but within the blast";
}

TEST_F(AbilityBackdashMineTest, AnEnemyWithinTriggerRangeSetsItOffAndNeighboursAreStruckThoughTheFirstDies) {
    AbilityBackdashMine* mines = GiveMines();
    // With a fuse of 3 s, a blast within two frames can only come from the trigger.
    engine::Ref<Mine> mine = PlaceMine(*mines, 0);
    // Bodies reach 0.5 from their centre, so the edges are 0.9, 1.1, 2.1 and, behind, 1.0 away.
    // The nearest has 5 health against a damage of 8 and dies in the blast, which must not keep
    // the others from being struck.
    Enemy* weak = AddSideEnemy(1.4f, 1, 5);
    Enemy* next = AddSideEnemy(1.6f, 1);
    Enemy* beyond = AddSideEnemy(2.6f, 1);
    Enemy* behind = AddSideEnemy(-1.5f, -1);
    Step(2);
    EXPECT_FALSE(mine);
    EXPECT_TRUE(weak->IsDead());
    EXPECT_FLOAT_EQ(Lost(next), 8);
    EXPECT_FLOAT_EQ(Lost(behind), 8);
    EXPECT_FLOAT_EQ(Lost(beyond), 0);
    ASSERT_EQ(Shown(FXType::GrenadeThugExplosion).size(), 1u);
    EXPECT_NEAR(Shown(FXType::GrenadeThugExplosion)[0]->transform()->position().x, 0, 1e-4)
        << "a blast without a camera shows where it is";
}

TEST_F(AbilityBackdashMineTest, ABlastOutOfViewShowsAtTheNearerScreenEdgeAndFollowsTheCamera) {
    AbilityBackdashMine* mines = GiveMines();
    engine::GameObject* eye = MakeObject("eye");
    // The main camera is found by this tag. Until now the scene had none.
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition({0, 2, -10});
    eye->AddComponent<engine::Camera>();
    Step();
    const struct {
        // The mine lies far outside the view on either side, and the shift moves the expected
        // place half a unit inwards from that edge.
        float x;
        ScreenSpaceAnchor edge;
        float shift;
    } cases[] = {{40, ScreenSpaceAnchor::Right, -0.5f}, {-40, ScreenSpaceAnchor::Left, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The pass before left the camera at 2.
        eye->transform()->SetPosition({0, 2, -10});
        PlaceMine(*mines, c.x, 0);
        Step(2);
        ASSERT_EQ(Shown(FXType::GrenadeThugExplosion).size(), 1u);
        Orvik::FX::FXItem* fx = Shown(FXType::GrenadeThugExplosion)[0];
        // Worked out while the camera is still at 0, so that the move by 2 below must show as at.x
        // + 2.
        const engine::Vector3 at =
            location->Space().FromSpace({1, 0}, c.edge) + engine::Vector3(c.shift, 0, 0);
        EXPECT_NEAR(engine::Distance(fx->transform()->position(), at), 0, 1e-3);
        EXPECT_GT(std::abs(at.x), 1) << "an edge, not the mine's place nor the centre";
        eye->transform()->SetPosition({2, 2, -10});
        Step();
        EXPECT_NEAR(fx->transform()->position().x, at.x + 2, 1e-3);
        // The next pass expects exactly one effect, so this one has to be gone first.
        StepUntil([&] { return Shown(FXType::GrenadeThugExplosion).empty(); }, 120);
    }
    // In view: where the mine was.
    PlaceMine(*mines, 1, 0);
    Step(2);
    ASSERT_EQ(Shown(FXType::GrenadeThugExplosion).size(), 1u);
    EXPECT_NEAR(Shown(FXType::GrenadeThugExplosion)[0]->transform()->position().x, 1, 1e-4);
}

class AbilityBackdashMineDataTest : public StrikeFixture {};

// Two ways to go wrong: the field is absent, or it points to a template that is no mine. Both must
// be reported under the same field.
TEST_F(AbilityBackdashMineDataTest, MinesWithoutAMineTemplateFailTheLoad) {
    const struct {
        const char* name;
        const char* body;
        const char* field;
    } cases[] = {
        {"none", R"({"type": "AbilityBackdashMine", "progression": [{"chance": 30, "multiplier": 80}]})",
         "_minePrefab"},
        {"not_a_mine",
         R"({"type": "AbilityBackdashMine", "progression": [{"chance": 30, "multiplier": 80}],
             "_minePrefab": "@templates/abilities/lava_rift"})",
         "_minePrefab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("abilities/bad_mines_") + c.name;
        Write(path + ".json", c.body);
        ExpectAbilityRefused(path, c.field);
    }
}

}  // namespace
