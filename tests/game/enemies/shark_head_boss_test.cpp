/*
 * Follows the shark boss from its entrance at a bridge through the leap and the biting run, and
 * checks where it stands, when the hero is hurt and when the hero is held or freed. Shark() makes
 * the boss and stores it in a member that Jaw() reads; SurfacedShark() also runs the entrance and
 * fixes the radii for checks on exact distances. Some tests let the AI choose its states and wait
 * with Reach(), while others set a state directly with SetStateAction(). The last suite edits the
 * shipped template and reads why it was refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/skinned_mesh_renderer.h"
#include "game/enemies/boss_shark_head_ai.h"
#include "game/flow/location_markup.h"
#include "game/flow/street_environment.h"
#include "tests/game/enemies/melee_fixture.h"
#include "tests/game/enemies/template_fixture.h"

namespace {

using Orvik::RuntimeFlow::AI;
using Orvik::RuntimeFlow::BossSharkHeadAI;
using State = AI::State;
using Phase = BossSharkHeadAI::AttackState;

class SharkHeadBossTest : public MeleeFixture {
protected:
    BossSharkHeadAI* Shark(float x) {
        shark = MakeKind(ItemID::BossSharkHead, x);
        return shark->GetComponent<BossSharkHeadAI>();
    }
    // A live chunk of the street whose marker names a bridge at x.
    void AddBridge(float x) {
        engine::GameObject* chunk = MakeObject("Chunk");
        // The chunk is inactive and its bridge still counts, because it is looked up through the
        // world's list of pieces, to which the chunk is added last.
        chunk->SetActive(false);
        auto* piece = chunk->AddComponent<EnvironmentPiece>();
        auto* markup = chunk->AddComponent<Location02Markup>();
        engine::GameObject* bridge = MakeObject("Bridge", chunk->transform());
        bridge->transform()->SetPosition({x, 0, -1.7f});
        markup->Bridge = bridge->transform();
        location->World()->_enviroments.emplace_back(piece);
    }
    bool Reach(BossSharkHeadAI* ai, State state, int frames = 900) {
        return StepUntil([&] { return ai->stateAction() == state; }, frames);
    }
    // Past the entrance with the hero far away, radii 0.5 each so that distances come out exact.
    BossSharkHeadAI* SurfacedShark() {
        hero->transform()->SetPosition({-40, 0, 1});
        BossSharkHeadAI* ai = Shark(0);
        EXPECT_TRUE(Reach(ai, State::Move));
        shark->SetRadius(0.5f);
        hero->_radius = 0.5f;
        return ai;
    }
    float Jaw() const { return shark->Ragdoll()->bodyMeshRenderer->GetBlendShapeWeight(0); }
    Enemy* shark = nullptr;
};

TEST_F(SharkHeadBossTest, ItSurfacesAtTheNearestBridgeAndTwoBeyondItWhenTheHeroIsNear) {
    struct Case {
        float hero;
        float expected;
    };
    // The bridge nearest the hero is taken, at -12 or 2. When the hero is close to it, the shark
    // surfaces 2 further on, on the side away from him: a hero at 0 gives 2 + 2 = 4, at 3.5 gives
    // 2 - 2 = 0, at -10 gives -12 - 2 = -14. At 6 and -1.5 the gaps of 4 and 3.5 are too long, and
    // it comes up at the bridge itself.
    const Case cases[] = {{0, 4}, {3.5f, 0}, {6, 2}, {-1.5f, 2}, {-10, -14}};
    AddBridge(-12);
    AddBridge(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        hero->transform()->SetPosition({c.hero, 0, 1.3f});
        BossSharkHeadAI* ai = Shark(20);
        EXPECT_EQ(ai->stateAction(), State::Appear);
        EXPECT_FLOAT_EQ(shark->Position().x, c.expected);
        EXPECT_FLOAT_EQ(shark->Position().z, 1.3f);
        engine::Destroy(shark->gameObject());
        Step();
    }
}

TEST_F(SharkHeadBossTest, WithoutABridgeItStaysWhereItWasSpawned) {
    Shark(7);
    EXPECT_FLOAT_EQ(shark->Position().x, 7);
}

TEST_F(SharkHeadBossTest, TheHeroIsImmuneAndDeafUntilTheEntranceEnds) {
    BossSharkHeadAI* ai = Shark(8);
    EXPECT_TRUE(hero->IsGod());
    EXPECT_TRUE(hero->UserInputIgnore());
    EXPECT_EQ(shark->EnemyLayer(), nullptr) << "not a target while surfacing";
    bool heldThroughout = true;
    for (int frame = 0; frame < 900 && ai->stateAction() != State::Move; ++frame) {
        // Looked at before each step, so the last look is in the frame before Move, and one lapse
        // anywhere is remembered.
        heldThroughout = heldThroughout && hero->IsGod() && hero->UserInputIgnore();
        Step();
    }
    ASSERT_EQ(ai->stateAction(), State::Move);
    EXPECT_TRUE(heldThroughout);
    EXPECT_FALSE(hero->IsGod());
    EXPECT_FALSE(hero->UserInputIgnore());
    EXPECT_NE(shark->EnemyLayer(), nullptr);
}

TEST_F(SharkHeadBossTest, ARagdollOrADestroyBeforeTheEntranceEndsFreesTheHero) {
    for (bool ragdoll : {true, false}) {
        SCOPED_TRACE(ragdoll ? "ragdoll" : "destroy");
        BossSharkHeadAI* ai = Shark(8);
        Step(30);
        ASSERT_TRUE(hero->IsGod());
        if (ragdoll) {
            shark->TransitionToRagdoll({0, 0, 0});
            EXPECT_EQ(ai->stateAction(), State::WaitLanding);
        }
        engine::Destroy(shark->gameObject());
        // A destroyed object goes away in the next step, so the destroy case needs one first. The
        // ragdoll case is checked without it, so that the release cannot be put down to the
        // destruction.
        if (!ragdoll) Step();
        EXPECT_FALSE(hero->IsGod());
        EXPECT_FALSE(hero->UserInputIgnore());
        Step();
    }
}

TEST_F(SharkHeadBossTest, TheJawsAreAboutAThirdOpenInTheFirstVisibleFrame) {
    BossSharkHeadAI* ai = Shark(8);
    ASSERT_TRUE(Reach(ai, State::Appearing));
    // With a time factor of 0 the step leaves _timer at the 0.7 written next, so the jaw is posed
    // for exactly that moment.
    shark->SetFactorDeltaTime(0);
    ai->_timer = 0.7f;
    Step();
    EXPECT_NEAR(Jaw(), 58.78f, 0.05f);
    EXPECT_TRUE(shark->Animator()->enabled());
    EXPECT_TRUE(shark->Ragdoll()->bodyMeshRenderer->enabled());
}

TEST_F(SharkHeadBossTest, ALandingAtTheRadiusMissesAndABiteAtItsLengthLands) {
    struct Case {
        const char* name;
        float gap;  // centre to centre; the radii take 1
        bool landing;
        bool hits;
    };
    // Less the radii, the landings are 2 and 1.75 apart and the bites 0.5 and 0.625. The landing's
    // limit of 2 is exclusive and the bite's limit of 0.5 inclusive; a float holds these gaps
    // exactly, so rounding does not tip the edge cases over.
    const Case cases[] = {
        {"landing at the radius", 3, true, false},
        {"landing inside", 2.75f, true, true},
        {"bite at the length", 1.5f, false, true},
        {"bite beyond", 1.625f, false, false},
    };
    BossSharkHeadAI* ai = SurfacedShark();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shark->SetFactorDeltaTime(0);
        shark->transform()->SetPosition({10, 0, 1});
        hero->transform()->SetPosition({10 - c.gap, 0, 1});
        const float before = HeroHealth();
        if (c.landing) {
            shark->RemoveFromCharacterLayer();  // in the air
            ai->Land();
        } else {
            ai->SetStateAction(State::Attack);
            Step();
        }
        EXPECT_EQ(HeroHealth() < before, c.hits);
        // Leaves the attack and forgets its last bite, so the next case can bite again from the
        // first index.
        ai->SetStateAction(State::WaitLanding);
        ai->_attackTeeth = -1;
    }
}

TEST_F(SharkHeadBossTest, BitesComeAtOneAndTwoThenEveryQuarterSecondOnePerLongFrame) {
    BossSharkHeadAI* ai = SurfacedShark();
    ai->SetStateAction(State::Attack);
    std::vector<float> bites;  // the run's timer at each bite
    for (int frame = 0; frame < 50 && ai->stateAction() == State::Attack; ++frame) {
        const int before = ai->_attackTeeth;
        // Taken before the step, as the frame decides on a bite by the timer it starts with: the
        // first comes at 0.
        const float timer = ai->_timer;
        Step();
        if (ai->_attackTeeth != before) bites.push_back(timer);
    }
    ASSERT_GE(bites.size(), 4u);
    EXPECT_FLOAT_EQ(bites[0], 0) << "k = 1 in the first frame";
    EXPECT_NEAR(bites[1], 0.2f, 1.0f / 60);
    EXPECT_NEAR(bites[2], 0.45f, 1.0f / 60);
    EXPECT_NEAR(bites[3], 0.7f, 1.0f / 60);

    // Frames of a third of a second, the longest the clock gives: k = 1, 2, 3, then 5.
    ai->SetStateAction(State::Wait);
    ai->_attackTeeth = -1;
    app->SetFrameTime(1.0 / 3);
    ai->SetStateAction(State::Attack);
    // Bites fall due at 0, 0.2, 0.45, 0.7 and 0.95. Frames starting at 0, 1/3, 2/3 and 1 s
    // therefore find k = 1, 2, 3 and 5; 0.7 and 0.95 both pass in the last gap and make one bite.
    std::vector<int> ks;
    for (int i = 0; i < 4; ++i) {
        Step();
        ks.push_back(ai->_attackTeeth);
    }
    EXPECT_EQ(ks, (std::vector<int>{1, 2, 3, 5})) << "one bite for the frame that skipped k = 4";
}

TEST_F(SharkHeadBossTest, ABlockedRunBitesNothingWhileItsTimerRuns) {
    BossSharkHeadAI* ai = SurfacedShark();
    shark->FreezeMove = true;
    ai->SetStateAction(State::Attack);
    // Half a second is enough for three bites in a free run, at 0, 0.2 and 0.45.
    Step(30);
    EXPECT_EQ(ai->_attackTeeth, -1);
    EXPECT_NEAR(ai->_timer, 0.5f, 0.02f);
}

TEST_F(SharkHeadBossTest, TheLeapEndsJustShortOfTheCircleAndTheRunFollows) {
    hero->transform()->SetPosition({0, 0, 1});
    BossSharkHeadAI* ai = Shark(10);
    ASSERT_TRUE(Reach(ai, State::Wait, 1500));
    EXPECT_EQ(ai->isJumped, Phase::isPreJumped);
    ASSERT_TRUE(ai->currentWarning);
    ASSERT_TRUE(Reach(ai, State::SuperAttack, 120));
    Step();
    // Read in the air, because the warning is gone once the boss has landed.
    const float circle = ai->currentWarning->transform()->position().x;
    EXPECT_EQ(shark->EnemyLayer(), nullptr) << "out of the queue in the air";
    const float before = HeroHealth();
    ASSERT_TRUE(Reach(ai, State::Wait, 200));
    EXPECT_EQ(ai->isJumped, Phase::isJumped);
    EXPECT_NEAR(shark->Position().x, circle + 0.06f, 1e-3f) << "the boss came from the right";
    EXPECT_LT(HeroHealth(), before);
    EXPECT_FALSE(ai->currentWarning);
    ASSERT_TRUE(Reach(ai, State::Attack, 200));
    ASSERT_TRUE(ai->currentAim);
    EXPECT_FLOAT_EQ(ai->currentAim->Lenght(), 6);
    hero->transform()->SetPosition({-30, 0, 1});  // out of the way: the spacing holds the run at the hero
    ASSERT_TRUE(Reach(ai, State::Wait, 400));
    EXPECT_EQ(ai->isJumped, Phase::isTeeth);
    EXPECT_FALSE(ai->currentAim);
}

TEST_F(SharkHeadBossTest, ARagdollInTheAirCancelsTheLanding) {
    hero->transform()->SetPosition({0, 0, 1});
    BossSharkHeadAI* ai = Shark(10);
    ASSERT_TRUE(Reach(ai, State::SuperAttack, 1500));
    Step(5);
    shark->TransitionToRagdoll({0, 0, 0});
    const float before = HeroHealth();
    Step(120);
    EXPECT_EQ(ai->stateAction(), State::WaitLanding);
    EXPECT_FLOAT_EQ(HeroHealth(), before);
    EXPECT_FALSE(ai->currentWarning);
}

class SharkHeadTemplateTest : public TemplateFixture {
protected:
    // The shipped template with one text replaced, loaded as the only kind of a table.
    std::string RefusalWith(const std::string& from, const std::string& to) {
        std::ifstream in(root / "templates/enemies/boss_shark_head.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string shark = text.str();
        const size_t at = shark.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Without a match the text is left as it is, since replacing at npos would throw; the
        // check above has already reported the failure.
        if (at != std::string::npos) shark.replace(at, from.size(), to);
        // The counter gives each call its own file names, so no load meets the files of an earlier
        // one.
        const std::string n = std::to_string(tables_++);
        Write("templates/test/shark" + n + ".json", shark);
        Write(
            "tables/test_sharks" + n + ".json",
            R"({"type": "TableEnemies", "items": [{"id": "BossSharkHead", "Template": "@templates/test/shark)" +
                n + "\"}]}");
        return LoadError("tables/test_sharks" + n);
    }
    int tables_ = 0;
};

TEST_F(SharkHeadTemplateTest, ASharkWithoutItsClipsWarningChildOrLineStretchIsRefusedNamingIt) {
    // Both objects exist, so the references resolve and the refusal is about what they lack: the
    // tweened child and the bottomLine.
    Write("templates/test/plain_warning.json", R"({"type": "GameObject", "name": "Plain"})");
    Write("templates/test/plain_line.json",
          R"({"type": "GameObject", "name": "Line", "components": [{"type": "BossSharkLineAim"}]})");
    struct Case {
        std::string from, to, error;
    };
    const Case cases[] = {
        {"@templates/enemies/boss_shark_warning", "@templates/test/plain_warning",
         "no warning (_warningAim) with a tweened child \"WarningZoneCircleAnimation\""},
        {"@templates/enemies/boss_shark_line", "@templates/test/plain_line",
         "no line (_teethAttackAim) with a bottomLine"},
    };
    EXPECT_NE(RefusalOf(R"({"type": "BossSharkHeadAI"})").find("no clip \"SharkHeadWaterJump\""),
              std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const std::string what = RefusalWith(c.from, c.to);
        EXPECT_NE(what.find(c.error), std::string::npos) << what;
    }
    // Replacing a text with itself loads the shipped template unchanged, which shows that the
    // refusals in the loop come from the swapped references.
    EXPECT_EQ(RefusalWith("\"_teethAttackAim\"", "\"_teethAttackAim\""), "loaded");
}

}  // namespace
