/*
 * Checks that effects asked for by type are taken from a shared pool, placed, started and given
 * back. The fixture builds dormant templates and a pool over them; a test then plays an effect,
 * steps frames and looks at the item it got. A frame lasts 0.125 s, so a delay of 0.5 s ends on
 * the fourth Step. A returned copy waits under Pool for the next request, which is why several
 * tests take an effect twice. The last test reads its templates from JSON files, to see when they
 * load and how a bad one is refused.
 */
#include "game/combat/fx_pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/engine_types.h"
#include "engine/assets/instantiate.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/particle_system.h"
#include "game/combat/fx_item.h"
#include "game/core/game_types.h"
#include "game/core/utility/pool.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Orvik::FX::FXItem;
using Orvik::FX::FXPool;
using Orvik::FX::FXType;

// Compares by component with a small tolerance, since positions under a scaled parent go through
// float arithmetic and need not come out bit for bit.
void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

class FXPoolTest : public AppFixture {
protected:
    // The frame time of 0.125 is exact in binary, so four frames add up to exactly 0.5 s. The
    // tests that check the frame before a delay ends and the frame at its end rely on this; a
    // value such as 0.1 would leave rounding at the boundary.
    FXPoolTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        app->SetFrameTime(0.125);
        spark = MakeEffect("Spark");
        flash = MakeEffect("Flash");
        smoke = MakeEffect("Smoke");
    }

    // A dormant effect template: a burst of 0.2 s whose particles live 0.3 s, with a second
    // system under it, reporting its stop.
    GameObject* MakeEffect(const std::string& name, float startAlpha = 1) {
        GameObject* go = MakeObject(name);
        go->SetActive(false);
        // Shared by the root system and its child, so both have the same run and the same starting
        // alpha. With playOnAwake off, waking the object does not start the effect, and a test
        // that sees it playing knows the pool started it.
        auto setUp = [startAlpha](engine::ParticleSystem& ps) {
            ps.main().duration = 0.2f;
            ps.main().loop = false;
            ps.main().playOnAwake = false;
            ps.main().startLifetime = 0.3f;
            ps.main().startColor = engine::Color(1, 1, 1, startAlpha);
        };
        auto* main = go->AddComponent<engine::ParticleSystem>();
        setUp(*main);
        // Set on the root system alone, outside setUp, so the child is not given the callback
        // action as well.
        main->main().stopAction = engine::ParticleSystemStopAction::Callback;
        setUp(*MakeObject("Sparks", go->transform())->AddComponent<engine::ParticleSystem>());
        auto* item = go->AddComponent<FXItem>();
        // Links the item to its root system by hand, as a template's own data would; copies made
        // from the template are then asked for it through Particle().
        item->_particleSystem = main;
        return go;
    }

    // The pool, set up with these containers as its data.
    FXPool* MakePool(std::vector<FXPool::Container> containers) {
        GameObject* go = MakeObject("FXPool");
        // Inactive while it is being put together, so the component wakes at the second SetActive
        // with its containers already filled. Adding it to an active object would wake it with an
        // empty list.
        go->SetActive(false);
        auto* pool = go->AddComponent<FXPool>();
        pool->_continers = std::move(containers);
        go->SetActive(true);
        return pool;
    }

    static bool Live(FXItem* item) { return item->gameObject()->activeSelf(); }
    // Being inactive is not enough: the item must also hang under the Pool object. An effect that
    // was merely switched off where it played does not count as returned.
    static bool Free(FXItem* item) {
        return !Live(item) && item->transform()->parent() == Pool::Instance()->transform();
    }

    GameObject* spark = nullptr;
    GameObject* flash = nullptr;
    GameObject* smoke = nullptr;
};

// Punch3 has no container here and still gets the spark registered for Punch2. Dash is listed
// twice, with flash first and smoke second.
TEST_F(FXPoolTest, Punch3PlaysWhatPunch2IsRegisteredWithAndOfTwoContainersTheFirstWins) {
    FXPool* pool = MakePool({{FXType::Punch2, spark}, {FXType::Dash, flash}, {FXType::Dash, smoke}});
    EXPECT_EQ(Pool::Instance()->FreeCount(smoke), 0u);  // registered, nothing made in advance
    GameObject* parent = MakeObject("hand");
    FXItem* punch = pool->Play(FXType::Punch3, parent->transform());
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->Template(), spark);
    // Three copies are taken with none given back, so a choice that alternated between flash and
    // smoke, or drew one at random, would have several chances to show itself.
    for (int i = 0; i < 3; ++i) {
        FXItem* dash = pool->Play(FXType::Dash, {0, 0, 0}, engine::QuaternionIdentity);
        ASSERT_NE(dash, nullptr);
        EXPECT_EQ(dash->Template(), flash);
    }
}

// Stun is the unregistered type; the single container holds Punch0, so the lookup fails in a pool
// that is not empty.
TEST_F(FXPoolTest, ATypeNoContainerHasReturnsNullFromEveryPlayFormAndMakesNothing) {
    FXPool* pool = MakePool({{FXType::Punch0, spark}});
    GameObject* parent = MakeObject("parent");
    const Quaternion turn = engine::Euler(0, 90, 0);
    // Wrapping each overload in a function lets one loop check them all, and the index in the
    // trace tells which form failed.
    const std::vector<std::function<FXItem*()>> plays = {
        [&] {
            return pool->Play(FXType::Stun, {1, 2, 3}, parent->transform());
        },
        [&] {
            return pool->Play(FXType::Stun, {1, 2, 3}, turn, parent->transform());
        },
        [&] {
            // Even with a delay the answer is null at the call itself, not half a second later.
            return pool->Play(FXType::Stun, {1, 2, 3}, turn, parent->transform(), 0.5f);
        },
        [&] {
            return pool->Play(FXType::Stun, {1, 2, 3}, turn);
        },
        [&] { return pool->Play(FXType::Stun, parent->transform()); },
    };
    for (size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i](), nullptr);
    }
    // Both places where a stray copy could end up are looked at: the parent that was passed in and
    // the Pool object.
    EXPECT_EQ(parent->transform()->childCount(), 0u);
    EXPECT_EQ(Pool::Instance()->transform()->childCount(), 0u);
}

// The forms differ in how they read the position. With a parent and no rotation it is a world
// position; with both it is local to the parent. The parent sits at x = 10 with scale 2 so that
// the two readings give different results.
TEST_F(FXPoolTest, EachPlayFormPlacesTheEffectAsItPromisesAndStartsIt) {
    FXPool* pool = MakePool({{FXType::Punch0, spark}});
    GameObject* parent = MakeObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    const Quaternion turn = engine::Euler(0, 90, 0);
    struct Case {
        std::function<FXItem*()> play;
        engine::Transform* parent;
        Vector3 worldPosition;
    };
    const Case cases[] = {
        {[&] {
             return pool->Play(FXType::Punch0, {11, 1, 0}, parent->transform());
         },
         parent->transform(),
         {11, 1, 0}},
        {[&] {
             // Local (1, 1, 0) is doubled by the parent's scale and moved by 10 in x, which gives
             // (12, 2, 0) in the world.
             return pool->Play(FXType::Punch0, {1, 1, 0}, turn, parent->transform());
         },
         parent->transform(),
         {12, 2, 0}},
        {[&] {
             // With a null parent the same form has no space to convert from, so (1, 1, 0) is also
             // the world position.
             return pool->Play(FXType::Punch0, {1, 1, 0}, turn, nullptr);
         },
         nullptr,
         {1, 1, 0}},
        {[&] {
             return pool->Play(FXType::Punch0, {3, 4, 5}, turn);
         },
         nullptr,
         {3, 4, 5}},
        {[&] { return pool->Play(FXType::Punch0, parent->transform()); }, parent->transform(), {10, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        FXItem* item = cases[i].play();
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(Live(item));
        EXPECT_EQ(item->transform()->parent(), cases[i].parent);
        ExpectNear(item->transform()->position(), cases[i].worldPosition);
        // The local scale stays 1 even under the parent of scale 2, so an effect grows with its
        // parent instead of being corrected for it.
        ExpectNear(item->transform()->localScale(), {1, 1, 1});
        EXPECT_TRUE(item->Particle()->isPlaying());
    }
}

// The delayed play reuses a copy that was pushed while playing. That is the hard case, because a
// stop left over from the first use may arrive during the wait and must not send the item back
// before it has played.
TEST_F(FXPoolTest, ADelayedPlayWithoutParentWaitsAtTheSceneRootThenPlays) {
    FXPool* pool = MakePool({{FXType::Punch0, spark}});
    FXItem* used = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    Step();
    used->Push();  // stopped on its way back: its stop is reported once it is live again
    FXItem* item = pool->Play(FXType::Punch0, {1, 2, 3}, engine::QuaternionIdentity, nullptr, 0.5f);
    // Makes sure the reused copy is the one under test; a new copy would have no earlier stop to
    // report.
    ASSERT_EQ(item, used);
    EXPECT_EQ(item->transform()->parent(), nullptr);
    ExpectNear(item->transform()->position(), {1, 2, 3});
    // Three frames are 0.375 s, still short of the 0.5 s delay; the Step further down reaches it.
    Step(3);
    EXPECT_FALSE(item->Particle()->isPlaying());
    EXPECT_TRUE(Live(item));  // a stop it may report before its play is not its own
    Step();
    EXPECT_TRUE(item->Particle()->isPlaying());
}

TEST_F(FXPoolTest, ADelayedPushKeepsTheItemLiveForItsDelayThenReturnsItBeforeTheCallback) {
    FXPool* pool = MakePool({{FXType::Punch0, spark}});
    FXItem* item = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    bool freeAtCallback = false;
    int callbacks = 0;
    // The state is recorded inside the callback because the order matters: looking only after the
    // frame could not tell whether the item went back before or after the callback ran.
    pool->Push(item, 0.5f, [&] {
        ++callbacks;
        freeAtCallback = Free(item);
    });
    Step(3);
    EXPECT_TRUE(Live(item));
    EXPECT_EQ(callbacks, 0);
    Step();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(freeAtCallback);
    // Exactly one free copy, so the return was not entered twice. A double entry would let two
    // later requests share the same item.
    EXPECT_EQ(Pool::Instance()->FreeCount(spark), 1u);
    // Returned once, taken once: the next request gets that copy, and another one after it.
    FXItem* again = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    FXItem* other = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    EXPECT_EQ(again, item);
    EXPECT_NE(other, item);
}

TEST_F(FXPoolTest, AnEffectThatStopsByItselfGoesBackAndPlaysAFreshRunWhenTakenAgain) {
    FXPool* pool = MakePool({{FXType::Punch0, spark}});
    FXItem* item = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    Step();
    EXPECT_GT(item->Particle()->particleCount(), 0);
    int frames = 0;
    // The limit of 30 frames, 3.75 s, turns an effect that is not returned into a failed check
    // instead of an endless loop.
    while (Live(item) && frames < 30) {
        Step();
        ++frames;
    }
    EXPECT_TRUE(Free(item));
    // Together with the Step before the loop, three frames make 0.5 s, the sum of both times.
    // Fewer would mean the item left while particles were still showing.
    EXPECT_GE(frames, 3);  // 0.2 s of emission, then the last particles' 0.3 s

    // Handed back while still playing: the next use starts over.
    item = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    Step();
    pool->Push(item);
    EXPECT_TRUE(Free(item));
    FXItem* again = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    EXPECT_EQ(again, item);
    // Read before any further Step, so a count of 0 and a time of 0 show that the old particles
    // and clock were cleared by the return or the new play, not by time passing.
    EXPECT_EQ(again->Particle()->particleCount(), 0);
    EXPECT_FLOAT_EQ(again->Particle()->time(), 0);
}

TEST_F(FXPoolTest, SetUpdateReturnsTheItemAndItsCallbackRunsEveryFrameWhileLive) {
    FXPool* pool = MakePool({{FXType::Punch0, spark}});
    FXItem* item = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    int calls = 0;
    FXItem* seen = nullptr;
    // Getting the same item back lets a caller chain SetUpdate onto Play.
    EXPECT_EQ(item->SetUpdate([&](FXItem* it) {
        ++calls;
        seen = it;
    }),
              item);
    Step(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(seen, item);
    // After the return three more frames pass and the count stays at 3, so a pooled item no longer
    // calls into its last user's code.
    item->Push();
    Step(3);
    EXPECT_EQ(calls, 3);
}

TEST_F(FXPoolTest, EmissionAndLayerReachEverySystemOfTheEffectAndTheNextPlaySwitchesEmissionOnAgain) {
    spark->transform()->Find("Sparks")->gameObject()->SetActive(false);  // switched off systems count too
    FXPool* pool = MakePool({{FXType::Punch0, spark}});
    FXItem* item = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    // The root and its switched off child. The loops below run over this list, so a child left out
    // of it would go unchecked without this line.
    ASSERT_EQ(item->ps.size(), 2u);
    item->EnableEmission(false);
    item->ChangeLayer("Character");
    for (auto& system : item->ps) {
        EXPECT_FALSE(system->emission().enabled);
        EXPECT_EQ(system->gameObject()->layer(), engine::LayerMask::NameToLayer("Character"));
    }
    // Emission is still off when the item goes back, so the next play has to restore it; otherwise
    // a reused copy would start and show nothing.
    item->Push();
    FXItem* again = pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity);
    ASSERT_EQ(again, item);
    EXPECT_TRUE(item->emissionEnabled);
    for (auto& system : item->ps) EXPECT_TRUE(system->emission().enabled);
}

TEST_F(FXPoolTest, AFadingEffectReturnsFadeTimeAfterItsStopAndPlaysAgainWithItsFirstAlphas) {
    GameObject* glow = MakeEffect("Glow", 0.8f);
    // Set on the template before the pool takes copies of it, so the items played below carry the
    // fade.
    glow->GetComponent<FXItem>()->pushWithFade = true;
    glow->GetComponent<FXItem>()->fadeTime = 0.5f;
    FXPool* pool = MakePool({{FXType::HeartClaim, glow}});
    FXItem* item = pool->Play(FXType::HeartClaim, {0, 0, 0}, engine::QuaternionIdentity);
    auto alpha = [&] { return item->Particle()->main().startColor.color().a; };
    while (item->Particle()->IsAlive() && Live(item)) Step();
    ASSERT_TRUE(Live(item));  // the particles are gone: the fade begins
    EXPECT_FLOAT_EQ(alpha(), 0.8f);
    // Two frames are 0.25 s, half the fade. Only the bounds 0 and 0.8 are checked, which leaves
    // the shape of the curve open.
    Step(2);
    EXPECT_TRUE(Live(item));
    EXPECT_LT(alpha(), 0.8f);
    EXPECT_GT(alpha(), 0.0f);
    Step(2);  // 0.5 s after the stop
    EXPECT_TRUE(Free(item));
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    FXItem* again = pool->Play(FXType::HeartClaim, {0, 0, 0}, engine::QuaternionIdentity);
    EXPECT_EQ(again, item);
    // The pooled copy kept alpha 0 from its fade, so the play must put back the 0.8 it started
    // with. The next line checks the same for the last system in the list.
    EXPECT_FLOAT_EQ(alpha(), 0.8f);
    EXPECT_FLOAT_EQ(item->ps.back()->main().startColor.color().a, 0.8f);
}

class FXPoolDataTest : public GameFixture {};

// The scene names every effect and a session plays a few: each template loads at its effect's
// first play, and one without its item is refused there, or at once by the whole-tree check.
TEST_F(FXPoolDataTest, AnEffectTemplateWithoutItsItemIsRefusedAtItsFirstPlayAndByTheTreeCheck) {
    // A particle system with no FXItem beside it: a valid object, but not usable as an effect
    // template.
    Write("templates/test/plain.json", R"({"type": "GameObject", "name": "Plain",
        "components": [{"type": "ParticleSystem"}]})");
    Write("templates/test/pool.json", R"({"type": "GameObject", "name": "Pool",
        "components": [{"type": "FXPool", "_continers": [
            {"type": "Punch0", "gameObject": "@templates/fx/punch0"},
            {"type": "Dash", "gameObject": "@templates/test/plain"}]}]})");
    // One text serves both checks, the refused play and the folder check. The index 1 is the Dash
    // entry, the second container in the file.
    const std::string error =
        "assets/templates/test/pool.json: components[0]._continers[1]: the effect template of Dash "
        "carries no FXItem";
    auto* data = static_cast<GameObject*>(engine::Assets::LoadObject("templates/test/pool"));
    FXPool* pool = engine::Instantiate(data)->GetComponent<FXPool>();
    ASSERT_EQ(FXPool::Instance(), pool);
    EXPECT_FALSE(pool->_continers[1].gameObject.IsLoaded());
    EXPECT_NE(pool->Play(FXType::Punch0, {0, 0, 0}, engine::QuaternionIdentity), nullptr);
    EXPECT_FALSE(pool->_continers[1].gameObject.IsLoaded()) << "an effect not played is not read";
    // The second try must fail in the same way: a template that was refused once must not pass as
    // loaded the next time.
    for (int use = 0; use < 2; ++use) {
        try {
            pool->Play(FXType::Dash, {0, 0, 0}, engine::QuaternionIdentity);
            ADD_FAILURE() << "played";
        } catch (const engine::Exception& e) {
            EXPECT_EQ(e.what(), error);
        }
    }

    engine::Assets::Reset();  // what the plays read would be taken as it is
    EXPECT_EQ(engine::Assets::CheckFolder("templates/test"), std::vector<std::string>{error});
}

}  // namespace
