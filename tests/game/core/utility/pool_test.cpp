/*
 * Exercises a pool that copies template objects, hands the copies out and takes them back for
 * reuse, inside the engine the fixture starts. Tests begin with a dormant coin template, draw
 * copies with Get, send them back through the IPoolObject each copy carries, then check the free
 * count, the children of the pool's transform and which object comes out next. Two helper
 * components record what happens to a copy: one its state when enabled, the other how often it was
 * returned.
 */
#include "game/core/utility/pool.h"

#include <gtest/gtest.h>

#include "engine/assets/engine_types.h"
#include "engine/assets/types.h"
#include "engine/core/transform.h"
#include "game/core/game_types.h"
#include "game/core/utility/simple_pool_object.h"
#include "tests/support/app_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Notes where its object stands whenever it is switched on.
class EnableProbe : public engine::Behaviour {
public:
    // A copy handed out for the first time must show 1: it is enabled once by Get and not while it
    // is being made.
    int enables = 0;
    // Both snapshots are taken inside OnEnable, so they show the place the object had before any
    // move Get makes after activating it. A later enabling overwrites them.
    engine::Transform* parentAtEnable = nullptr;
    Vector3 positionAtEnable{0, 0, 0};
    void OnEnable() override {
        ++enables;
        parentAtEnable = transform()->parent();
        positionAtEnable = transform()->position();
    }
};

// A pooled object with an IPoolObject of its own.
class OwnPoolObject : public engine::Behaviour, public IPoolObject {
public:
    engine::GameObject* Template() const override { return objectTemplate.get(); }
    void SetTemplate(engine::GameObject* t) override { objectTemplate = t; }
    // IPoolObject asks for a transform() that Behaviour already has. The qualified call picks that
    // one; without the qualifier this override would call itself.
    engine::Transform* transform() const override { return Behaviour::transform(); }
    void ReturnToPool() override {
        ++returns;
        Pool::Instance()->Return(this);
    }
    // A Ref turns empty when its object is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> objectTemplate;
    int returns = 0;
};

class PoolTest : public AppFixture {
protected:
    PoolTest() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Types::Register<EnableProbe>("EnableProbe");
        engine::Types::Register<OwnPoolObject>("OwnPoolObject");
        coin = MakeObject("Coin");
        // Added while the template is being built, so copies drawn from it carry a probe of their
        // own.
        coin->AddComponent<EnableProbe>();
        coin->SetActive(false);  // templates are dormant
    }
    // Member initialisers run before the constructor body, so the pool is fetched before the types
    // are registered and the template exists.
    Pool& pool = *Pool::Instance();
    GameObject* coin;

    // Looks up the interface rather than a class, so it works for copies with a SimplePoolObject
    // and for those with their own.
    static IPoolObject* PoolObjectOf(GameObject* o) { return o->GetComponent<IPoolObject>(); }
    // Counts the pool's children, free or handed out. After one plain Get it is 1 while the free
    // count is 0; an object moved to another parent drops out of it.
    size_t Pooled() const { return pool.transform()->childCount(); }
};

TEST_F(PoolTest, GetOfANewTemplateMakesExactlyOneCopyAndHandsItOutActiveUnderThePool) {
    GameObject* got = pool.Get(coin);
    EXPECT_EQ(got->name(), "Coin(Clone)");
    EXPECT_TRUE(got->activeSelf());
    EXPECT_EQ(got->GetComponent<EnableProbe>()->enables, 1);
    EXPECT_EQ(got->transform()->parent(), pool.transform());
    EXPECT_EQ(Pooled(), 1u);
    EXPECT_EQ(pool.FreeCount(coin), 0u);
    EXPECT_EQ(PoolObjectOf(got)->Template(), coin);
    EXPECT_FALSE(coin->activeSelf());
}

// The free list is first in, first out: with a then b returned, Get gives a, then b, and the third
// call finds nothing free and makes c, the third child.
TEST_F(PoolTest, ObjectsComeBackInTheOrderTheyWereReturnedAndAnEmptyListMakesANewOne) {
    GameObject* a = pool.Get(coin);
    GameObject* b = pool.Get(coin);
    PoolObjectOf(a)->ReturnToPool();
    PoolObjectOf(b)->ReturnToPool();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.FreeCount(coin), 2u);
    EXPECT_EQ(pool.Get(coin), a);
    EXPECT_EQ(pool.Get(coin), b);
    GameObject* c = pool.Get(coin);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(Pooled(), 3u);
}

TEST_F(PoolTest, ReturningAFreeObjectAgainLeavesItInTheListOnceSoTwoUsersNeverShareIt) {
    GameObject* a = pool.Get(coin);
    GameObject* b = pool.Get(coin);
    PoolObjectOf(a)->ReturnToPool();
    PoolObjectOf(b)->ReturnToPool();
    PoolObjectOf(a)->ReturnToPool();  // a stale second return, after b
    EXPECT_EQ(pool.FreeCount(coin), 2u);
    GameObject* first = pool.Get(coin);
    GameObject* second = pool.Get(coin);
    EXPECT_EQ(first, a);  // keeps its place from the first return
    EXPECT_EQ(second, b);
    // Had the second return added another entry for a, this third Get would hand a out while first
    // still holds it.
    EXPECT_NE(pool.Get(coin), a);
}

TEST_F(PoolTest, GetWithAPlaceActivatesTheObjectWhereItWasReturnedAndOnlyThenMovesIt) {
    GameObject* got = pool.Get(coin);
    // Moved while handed out; returning keeps this position, so the next enabling is expected to
    // see (5, 0, 0) rather than the template's place.
    got->transform()->SetPosition({5, 0, 0});
    PoolObjectOf(got)->ReturnToPool();
    GameObject* holder = MakeObject("holder");
    holder->transform()->SetPosition({0, 10, 0});

    const engine::Quaternion turned = engine::Euler(0, 90, 0);
    GameObject* again = pool.Get(coin, holder->transform(), {1, 2, 3}, turned);
    ASSERT_EQ(again, got);
    auto* probe = again->GetComponent<EnableProbe>();
    EXPECT_EQ(probe->parentAtEnable, pool.transform());
    EXPECT_EQ(probe->positionAtEnable, Vector3(5, 0, 0));
    EXPECT_EQ(again->transform()->parent(), holder->transform());
    // The place given to Get is in world space. Taken as local under a holder at (0, 10, 0), it
    // would end up at (1, 12, 3).
    EXPECT_NEAR(engine::Distance(again->transform()->position(), Vector3(1, 2, 3)), 0, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product may be near 1
    // or near -1.
    EXPECT_NEAR(std::abs(glm::dot(again->transform()->rotation(), turned)), 1, 1e-5f);

    // Re-parenting alone keeps the world position.
    PoolObjectOf(again)->ReturnToPool();
    GameObject* kept = pool.Get(coin, holder->transform());
    EXPECT_EQ(kept->transform()->parent(), holder->transform());
    EXPECT_NEAR(engine::Distance(kept->transform()->position(), Vector3(1, 2, 3)), 0, 1e-5f);
}

// Drop brings its own IPoolObject, so its copy has exactly one and no SimplePoolObject. Coin has
// none, so its copy is given one. In both cases Template() on the copy leads back to the template
// it was made from.
TEST_F(PoolTest, ACopyKeepsTheTemplatesOwnPoolObjectAndOnlyOtherCopiesGetASimpleOne) {
    GameObject* drop = MakeObject("Drop");
    drop->AddComponent<OwnPoolObject>();
    drop->SetActive(false);
    GameObject* own = pool.Get(drop);
    EXPECT_EQ(own->GetComponents<IPoolObject>().size(), 1u);
    EXPECT_EQ(own->GetComponent<SimplePoolObject>(), nullptr);
    EXPECT_EQ(PoolObjectOf(own)->Template(), drop);
    PoolObjectOf(own)->ReturnToPool();
    EXPECT_EQ(own->GetComponent<OwnPoolObject>()->returns, 1);
    EXPECT_EQ(pool.FreeCount(drop), 1u);

    GameObject* simple = pool.Get(coin);
    ASSERT_NE(simple->GetComponent<SimplePoolObject>(), nullptr);
    EXPECT_EQ(simple->GetComponent<SimplePoolObject>()->Template(), coin);
}

TEST_F(PoolTest, PreFillingMakesInactiveCopiesAndACountOfZeroOnlyOpensTheList) {
    pool.InitPoolItem(coin, 3);
    EXPECT_EQ(pool.FreeCount(coin), 3u);
    // Nothing has been drawn yet, so all three children are free and must be inactive.
    for (size_t i = 0; i < Pooled(); ++i)
        EXPECT_FALSE(pool.transform()->GetChild(i)->gameObject()->activeSelf());
    // Copies are free in the order they were made, so the first child is the first one out, and
    // drawing it adds no fourth child.
    GameObject* firstMade = pool.transform()->GetChild(0)->gameObject();
    EXPECT_EQ(pool.Get(coin), firstMade);
    EXPECT_EQ(Pooled(), 3u);

    // An object of a template the pool never saw is left as it is, active where it stands...
    GameObject* stray = MakeObject("stray");
    // The stray names itself as template, so the pool has no list to put it in until InitPoolItem
    // opens one.
    stray->AddComponent<SimplePoolObject>()->SetTemplate(stray);
    stray->GetComponent<SimplePoolObject>()->ReturnToPool();
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_EQ(stray->transform()->parent(), nullptr);
    // ...until the template has a list.
    pool.InitPoolItem(stray, 0);
    // A count of 0 copies nothing; the single free entry below is the returned stray itself.
    EXPECT_EQ(pool.FreeCount(stray), 0u);
    stray->GetComponent<SimplePoolObject>()->ReturnToPool();
    EXPECT_FALSE(stray->activeSelf());
    EXPECT_EQ(stray->transform()->parent(), pool.transform());
    EXPECT_EQ(pool.FreeCount(stray), 1u);
}

TEST_F(PoolTest, AFreeObjectDestroyedBySomethingElseIsNeverHandedOut) {
    pool.InitPoolItem(coin, 2);
    // This copy is first in line, so the next Get has to pass over its dead entry to reach the
    // survivor. With the survivor also out, the list is empty and a new copy must be made.
    GameObject* doomed = pool.transform()->GetChild(0)->gameObject();
    GameObject* survivor = pool.transform()->GetChild(1)->gameObject();
    engine::DestroyImmediate(doomed);
    EXPECT_EQ(pool.FreeCount(coin), 1u);
    EXPECT_EQ(pool.Get(coin), survivor);
    GameObject* fresh = pool.Get(coin);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_NE(fresh, survivor);
}

}  // namespace
