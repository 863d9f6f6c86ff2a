/*
 * Exercises the manager that drops coins, keys, tokens and pickups, from the kill to the save. The
 * usual path is DropMoney to put coins in the street, InitWave to set the sum they stand for, and
 * CollectWaveGold to share it over them and send them to the counter, where the money is credited
 * on arrival. DropTest covers this bookkeeping: counts, the cap, the escrow and the choice of
 * template. DropFlightTest adds a camera and counters to follow the flight, and DropObjectTest
 * uses a single coin over a box for bounces and arcs.
 */
#include "game/combat/drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/find.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/ui/coins_counter.h"
#include "game/ui/keys_counter.h"
#include "game/ui/tokens_counter.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using engine::Vector3;
using Orvik::RuntimeFlow::Drop;
using Orvik::RuntimeFlow::DropCoin;
using Orvik::RuntimeFlow::Location;
using Orvik::UI::CoinsCounter;
using Orvik::UI::KeysCounter;
using Orvik::UI::TokensCounter;
using LabItem = Orvik::Data::LaboratoryItemData::ItemID;

const Vector3 kKill{0, 1, 1};

// The shipped drop manager and templates, bound to a level of its own.
class DropTest : public ui_test::UIFixture {
protected:
    DropTest() {
        engine::Random::InitState(5);
        drop = Drop::Instance();
        // The initialiser of level has run before this body, so there is an object to bind; the
        // fixture holds it for the whole test.
        drop->location = level.get();
    }

    // A copy in list order, oldest first. Tests take it before collecting, which empties
    // droppedCoins, and can go on asking the coins afterwards because the objects live on in the
    // pool.
    std::vector<DropCoin*> Coins() const {
        std::vector<DropCoin*> out;
        for (const auto& coin : drop->droppedCoins) out.push_back(coin.get());
        return out;
    }
    static void SetLabLevel(LabItem item, int level) {
        Inventory::Instance()->laboratoryStatus.Value().GetItem(item).level = level;
    }

    std::shared_ptr<Location> level = std::make_shared<Location>();
    Drop* drop = nullptr;
};

TEST_F(DropTest, TheCapTakesTheOldestCoinsAwayOnlyWhenTheStreetIsNotExactlyFull) {
    drop->DropMoney(kKill, false, 28);
    std::vector<DropCoin*> first = Coins();
    // 28 + 5 is 3 over the cap of 30, so three coins go: 25 stay, and 25 + 5 = 30.
    drop->DropMoney(kKill, false, 5);
    EXPECT_EQ(drop->cashInWorldCount, 30);
    ASSERT_EQ(drop->droppedCoins.size(), 30u);
    std::vector<DropCoin*> now = Coins();
    EXPECT_EQ(std::vector<DropCoin*>(now.begin(), now.begin() + 25),
              std::vector<DropCoin*>(first.begin() + 3, first.end()));
    // Back in the pool, the three oldest came out again as three of the five new ones.
    for (int i = 0; i < 3; ++i) EXPECT_NE(std::find(now.begin() + 25, now.end(), first[i]), now.end());

    drop->DropMoney(kKill, false, 5);  // exactly full: nothing goes, the street holds 35
    EXPECT_EQ(drop->cashInWorldCount, 35);
    std::vector<DropCoin*> full = Coins();
    drop->DropMoney(kKill, false, 4);  // the next kill takes the whole excess
    EXPECT_EQ(drop->cashInWorldCount, 30);
    // 35 + 4 stands 9 over the cap, so full[0] to full[8] have gone and full[9] is now the oldest.
    EXPECT_EQ(drop->droppedCoins.front().get(), full[9]);

    drop->CollectWaveGold();
    drop->DropMoney(kKill, false, 3);
    // 3 + 40 is 13 over, more than the street holds: the 3 go, and the new drop is not cut down to
    // the cap.
    drop->DropMoney(kKill, false, 40);  // more than the cap: the list empties, all 40 come
    EXPECT_EQ(drop->droppedCoins.size(), 40u);
    EXPECT_EQ(drop->cashInWorldCount, 40);
}

// The manager names every pickup and a level drops a few of them: each template loads at its
// first drop.
TEST_F(DropTest, APickupsTemplateLoadsAtItsFirstDrop) {
    EXPECT_FALSE(drop->dropCoinTemplate.IsLoaded());
    EXPECT_FALSE(drop->dropHeartTemplate[1].IsLoaded());
    drop->DropMoney(kKill, false, 2);
    EXPECT_TRUE(drop->dropCoinTemplate.IsLoaded());
    EXPECT_FALSE(drop->dropGoldenCoinTemplate.IsLoaded());
    SetLabLevel(LabItem::HEARTS, 2);
    drop->DropHeart(kKill);
    EXPECT_TRUE(drop->dropHeartTemplate[1].IsLoaded());
    EXPECT_FALSE(drop->dropHeartTemplate[0].IsLoaded());
    EXPECT_FALSE(drop->dropWeaponTemplate[0].IsLoaded());
}

TEST_F(DropTest, AnUnsetCountIsDrawnFromTheLocationsRangeWithBothEnds) {
    drop->coinsCountFromEnemyRange = {2, 4};
    // A range of 6 to 6 lies outside 2 to 4, so the count alone tells which range was used.
    drop->coinsCountFromEnemyBonusRange = {6, 6};
    // The caps are lifted out of the way, so the growth of the list is exactly the count drawn.
    drop->maxCashInWorld = drop->maxCashInBonusWorld = 100000;
    std::set<int> seen;
    // Sixty draws from a fixed seed: enough to meet each of the three values, with the same result
    // on each run.
    for (int i = 0; i < 60; ++i) {
        const size_t before = drop->droppedCoins.size();
        drop->DropMoney(kKill, false, -1);
        seen.insert(static_cast<int>(drop->droppedCoins.size() - before));
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    const size_t before = drop->droppedCoins.size();
    drop->DropMoney(kKill, false, 0);
    EXPECT_EQ(drop->droppedCoins.size(), before);
    level->isBonus = true;
    drop->DropMoney(kKill, true, -1);
    ASSERT_EQ(drop->droppedCoins.size(), before + 6);
    EXPECT_EQ(drop->droppedCoins.back()->Template(), drop->dropGoldenCoinTemplate->gameObject());
}

TEST_F(DropTest, TheWaveEscrowIsSharedOverTheStreetsCoinsWithTheRemainderOnTheFirst) {
    struct Case {
        int escrow;
        std::vector<int> carried;
    };
    // The later coins take the average rounded up and the first takes what is left: 10 over 4
    // gives 3 each and 10 - 9 = 1, 9 gives 3 each and 0. With less money than coins, 2 over 5, the
    // front ones carry 1 until it is used up. Each row sums to its escrow.
    const Case cases[] = {{10, {1, 3, 3, 3}}, {9, {0, 3, 3, 3}}, {2, {1, 1, 0, 0, 0}}, {7, {7}}};
    int booked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escrow);
        drop->DropMoney(kKill, false, static_cast<int>(c.carried.size()));
        drop->InitWave(99);
        drop->InitWave(c.escrow);  // replaces
        std::vector<DropCoin*> coins = Coins();
        drop->CollectWaveGold();
        std::vector<int> carried;
        for (DropCoin* coin : coins) {
            carried.push_back(coin->amountPerCoin);
            EXPECT_TRUE(coin->flyingToCounter);
        }
        EXPECT_EQ(carried, c.carried);
        booked += c.escrow;
        // The session's sum grows over the cases, 10, 19, 21, 28, while the wave's own returns to
        // 0.
        EXPECT_EQ(drop->sessionEscrow, booked);
        EXPECT_TRUE(drop->droppedCoins.empty());
        EXPECT_EQ(drop->cashInWorldCount, 0);
        EXPECT_EQ(drop->currentWaveEscrow, 0);
    }
}

TEST_F(DropTest, AWaveWithoutCoinsInTheStreetPaysTheSaveAtOnce) {
    Inventory* save = Inventory::Instance();
    const int coins = save->Coins.Value();
    const int received = save->analytics.Value().receivedEnemies;
    // No coin is there to carry the 25, so the save gets it without a flight.
    drop->InitWave(25);
    drop->CollectWaveDrops();
    EXPECT_EQ(save->Coins.Value(), coins + 25);
    EXPECT_EQ(save->analytics.Value().receivedEnemies, received + 25);
    EXPECT_EQ(drop->sessionEscrow, 25);
}

// A wallet at the top of int stays there: a wrap would turn the player's coins
// negative (and stops a build that checks for it).
TEST_F(DropTest, AFullWalletStaysFullInsteadOfWrapping) {
    Inventory* save = Inventory::Instance();
    constexpr int kTop = std::numeric_limits<int>::max();
    // There is room for 10 and 25 arrive, so the exact sum would be 15 above the top.
    save->Coins.SetValue(kTop - 10);
    drop->InitWave(25);
    drop->CollectWaveDrops();
    EXPECT_EQ(save->Coins.Value(), kTop);
    EXPECT_EQ(SaturatedSum(std::numeric_limits<int>::min(), -1), std::numeric_limits<int>::min());
    EXPECT_EQ(SaturatedSum(-5, 3), -2);
    EXPECT_EQ(SaturatedSum64(std::numeric_limits<int64_t>::max(), 1), std::numeric_limits<int64_t>::max());
}

TEST_F(DropTest, BossCoinsShareTheEscrowButNotTheCapCountAndGoFirstWhenTheCapBites) {
    drop->DropBossMoney(kKill);
    ASSERT_EQ(drop->droppedCoins.size(), 120u);
    EXPECT_EQ(drop->cashInWorldCount, 0);
    DropCoin* oldest = drop->droppedCoins.front().get();
    EXPECT_EQ(oldest->Template(), drop->dropGoldenCoinTemplate->gameObject());
    // The cap looks at cashInWorldCount, now 29, and not at the 149 coins in the list.
    drop->DropMoney(kKill, false, 29);
    EXPECT_EQ(drop->droppedCoins.size(), 149u) << "120 boss coins never trigger the cap";
    // 29 + 2 is one over 30, so one coin goes: 149 - 1 + 2 = 150. It stays inactive, because the
    // two new ones use the plain template and do not draw this golden one back out of the pool.
    drop->DropMoney(kKill, false, 2);
    EXPECT_FALSE(oldest->gameObject()->activeSelf()) << "the cap took the oldest, a boss coin";
    EXPECT_EQ(drop->droppedCoins.size(), 150u);
    drop->InitWave(149);
    drop->CollectWaveGold();
    EXPECT_EQ(drop->sessionEscrow, 149);
}

TEST_F(DropTest, PickupsDropOnlyFromBuiltItemsAndTheirLevelPicksTheTemplate) {
    const auto live = [] { return engine::FindObjectsOfType<Orvik::RuntimeFlow::DropHeart>(); };
    drop->droppingHearts = true;
    SetLabLevel(LabItem::HEARTS, 0);
    drop->DropHeart(kKill);
    EXPECT_TRUE(live().empty());

    SetLabLevel(LabItem::HEARTS, 2);
    drop->DropHeart(kKill);
    ASSERT_EQ(live().size(), 1u);
    EXPECT_EQ(live()[0]->Template(), drop->dropHeartTemplate[1]->gameObject());

    // The level 2 heart is still there, so hearts are told apart by their template: one from index
    // 1, two from the last.
    SetLabLevel(LabItem::HEARTS, 9);
    drop->DropHeart(kKill);
    drop->DropHeart(kKill);
    const auto of = [&](const engine::Ref<Orvik::RuntimeFlow::DropHeart>& objectTemplate) {
        const auto hearts = live();
        return std::count_if(hearts.begin(), hearts.end(),
                             [&](auto* heart) { return heart->Template() == objectTemplate->gameObject(); });
    };
    EXPECT_EQ(of(drop->dropHeartTemplate[1]), 1);
    EXPECT_EQ(of(drop->dropHeartTemplate.back()), 2) << "past the array: the last template";
    EXPECT_EQ(Count("no template for HEARTS at level 9"), 1) << "logged once";
}

// Coins in flight: a camera looking down the street and the three counters of the shipped UI.
class DropFlightTest : public DropTest {
protected:
    DropFlightTest() {
        engine::GameObject* eye = MakeObject("Eye");
        eye->AddComponent<engine::Camera>();
        eye->transform()->SetPosition({0, 2, -10});
        eye->AddComponent<Eye>();
        coins = AddTemplate<CoinsCounter>("templates/ui/coins_counter");
        tokens = AddTemplate<TokensCounter>("templates/ui/tokens_counter");
        keys = AddTemplate<KeysCounter>("templates/ui/keys_counter");
        ui = MakeManager();
        // Short enough to keep the test on hiding brief, yet long enough to catch a counter still
        // shown after its last arrival.
        ui->counterHideDelay = 0.5f;
        Step();
    }

    // Distance of p from the segment a-b.
    static float OffSegment(Vector3 p, Vector3 a, Vector3 b) {
        const Vector3 ab = b - a;
        // Clamping keeps the nearest point between the ends: for a = 0, b = 4 and p = 6 on one
        // axis, t is 24 / 16 = 1.5, cut to 1, and the distance is 2. a and b must differ, or this
        // divides by zero.
        const float t = std::clamp(engine::Dot(p - a, ab) / engine::Dot(ab, ab), 0.0f, 1.0f);
        return engine::Distance(p, a + ab * t);
    }

    CoinsCounter* coins = nullptr;
    TokensCounter* tokens = nullptr;
    KeysCounter* keys = nullptr;
    Orvik::UI::UIManager* ui = nullptr;
};

TEST_F(DropFlightTest, ACountersWorldPointIsUnderItOnScreenTwoUnitsShortOfTheStreetPlane) {
    engine::Camera* camera = Eye::Instance()->Camera();
    const Vector3 point = coins->WorldPosition();
    const Vector3 onScreen = camera->WorldToScreenPoint(point);
    const engine::Vector2 counter =
        engine::RectTransformUtility::WorldToScreenPoint(nullptr, coins->counterT->transform()->position());
    EXPECT_NEAR(onScreen.x, counter.x, 0.5f);
    EXPECT_NEAR(onScreen.y, counter.y, 0.5f);
    const Vector3 eye = camera->transform()->position();
    // The ray leaves the eye through the point and meets the plane z = 0. Both points lie on it,
    // so their distance is measured along the line of sight, not along z.
    const engine::Ray ray(eye, point - eye);
    float enter = 0;
    ASSERT_TRUE(engine::Plane(engine::Vector3Back, engine::Vector3Zero).Raycast(ray, enter));
    EXPECT_NEAR(engine::Distance(point, ray.GetPoint(enter)), 2, 1e-3f);
}

TEST_F(DropFlightTest, ACoinCollectedInTheAirFliesFromItsLaunchPointAndCreditsOnArrival) {
    Inventory* save = Inventory::Instance();
    const int before = save->Coins.Value();
    drop->DropMoney(kKill, false, 1);
    DropCoin* coin = drop->droppedCoins.front().get();
    Step(2);
    ASSERT_TRUE(coin->launched);
    EXPECT_EQ(coin->calculatedFlyTime, 0);
    drop->InitWave(12);
    drop->CollectWaveGold();
    EXPECT_GT(coin->calculatedFlyTime, 0) << "drawn when sent";
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        // Measured from kKill, the launch point, not from where the coin was when it was
        // collected.
        EXPECT_LT(OffSegment(coin->transform()->position(), kKill, coins->WorldPosition()), 1e-3f);
    }
    EXPECT_TRUE(StepUntil([&] { return !coin->gameObject()->activeSelf(); }, 600));
    EXPECT_EQ(save->Coins.Value(), before + 12);
    // The scale is back at its start value, ready for the next use from the pool.
    EXPECT_EQ(coin->transform()->localScale(), coin->startScale);
}

TEST_F(DropFlightTest, TheLandedCoinsOfOneDropTurnWithOneSpinAndStopForTheFlightAndThePool) {
    drop->DropMoney(kKill, false, 3);
    const std::vector<DropCoin*> first = Coins();
    drop->DropMoney(kKill + Vector3(2, 0, 0), false, 2);
    const std::vector<DropCoin*> all = Coins();
    ASSERT_EQ(all.size(), 5u);
    // The spins are compared once all the coins are down, since a coin gets its spin on landing.
    ASSERT_TRUE(StepUntil(
        [&] { return std::all_of(all.begin(), all.end(), [](DropCoin* c) { return c->HitGround(); }); },
        600));
    for (DropCoin* coin : all) EXPECT_TRUE(coin->rotateTween.IsActive()) << "every landed coin turns";
    EXPECT_EQ(first[0]->rotateTween, first[2]->rotateTween) << "one spin for one drop";
    EXPECT_EQ(all[3]->rotateTween, all[4]->rotateTween);
    EXPECT_NE(first[0]->rotateTween, all[3]->rotateTween) << "another drop, another spin";
    const engine::Quaternion before = first[1]->transform()->rotation();
    Step(3);
    const engine::Quaternion turned = first[1]->transform()->rotation();
    // For unit quaternions this is the cosine of half the angle between them, taken without sign
    // because q and -q are the same rotation; below 0.9999 means a turn of more than about 1.6
    // degrees.
    EXPECT_LT(std::abs(engine::Dot(before, turned)), 0.9999f) << "it turns";
    // Each from the rotation it landed with, by the spin's one angle.
    for (DropCoin* coin : first)
        EXPECT_GT(std::abs(engine::Dot(coin->transform()->rotation(),
                                       engine::Euler(0, coin->spin->angle, 0) * coin->spinBase)),
                  0.9999f);

    // Kept as a copy, so the shared spin can still be asked after the coins have let go of it.
    engine::Tween spin = first[0]->rotateTween;
    drop->InitWave(5);
    drop->CollectWaveGold();
    for (DropCoin* coin : all) EXPECT_FALSE(coin->rotateTween.IsActive()) << "no spin on the way";
    EXPECT_FALSE(spin.IsActive()) << "the spin ends with its last coin";
    const engine::Quaternion flying = first[1]->transform()->rotation();
    Step(3);
    EXPECT_EQ(first[1]->transform()->rotation(), flying);

    ASSERT_TRUE(StepUntil(
        [&] {
            return std::none_of(all.begin(), all.end(),
                                [](DropCoin* c) { return c->gameObject()->activeSelf(); });
        },
        600));
    const auto& drawn = engine::detail::RenderSystem::Get().Drawn();
    for (DropCoin* coin : all) {
        EXPECT_EQ(coin->spin, nullptr);
        EXPECT_EQ(std::find(drawn.begin(), drawn.end(), coin->meshRenderer.get()), drawn.end())
            << "a parked coin is not drawn";
    }
}

TEST_F(DropFlightTest, KeysAndTokensAreBookedOnTheLevelAndTheirCountersHideAfterTheLast) {
    Inventory* save = Inventory::Instance();
    save->completion.Value().level = 4;
    // A reference into the save, so the checks at the end see what the pickups booked there.
    auto& received = save->laboratoryStatus.Value().receivedDropOnLvls;
    // An entry for another level shows that booking at level 4 appends and leaves the 5 of level 3
    // alone.
    received = {{3, 5}};
    const int keysBefore = save->Keys.Value();
    const int tokensBefore = save->Tokens.Value();
    drop->DropKeys(kKill, 1);
    drop->DropTokens(kKill, 1);
    drop->DropTokens(kKill, 0);
    EXPECT_EQ(drop->tokensInWorldCount, 1);
    ASSERT_TRUE(StepUntil([&] { return drop->droppedKeys[0]->HitGround(); }, 120));
    drop->CollectWaveDrops();
    StepSeconds(0.5);
    EXPECT_TRUE(keys->Shown());
    EXPECT_TRUE(tokens->Shown());
    ASSERT_TRUE(StepUntil([&] { return drop->keysInWorldCount == 0; }, 600));
    EXPECT_TRUE(keys->Shown()) << "the hide waits for the UI's delay";
    ASSERT_TRUE(StepUntil([&] { return drop->tokensInWorldCount == 0; }, 600));
    EXPECT_EQ(save->Keys.Value(), keysBefore + 1);
    EXPECT_EQ(save->Tokens.Value(), tokensBefore + 1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ((std::pair{received[0].level, received[0].count}), (std::pair{3, 5}));
    EXPECT_EQ((std::pair{received[1].level, received[1].count}), (std::pair{4, 2})) << "a key and a token";
    // More than the 0.5 set as the hide delay, with time left for the counters to go.
    StepSeconds(1.2);
    EXPECT_FALSE(keys->Shown());
    EXPECT_FALSE(tokens->Shown());
}

// A coin of its own over a ground box, outside the pool.
class DropObjectTest : public DropTest {
protected:
    // Built by hand rather than from the template, so the ground layer has to be set here.
    DropCoin* MakeCoin(Vector3 at) {
        engine::GameObject* go = MakeObject("coin");
        go->transform()->SetPosition(at);
        DropCoin* coin = go->AddComponent<DropCoin>();
        coin->groundLayer = engine::LayerMask::GetMask({"Ground"});
        return coin;
    }
    void MakeGround(float top) {
        engine::GameObject* ground = MakeObject("ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 1 high, so its centre lies half a unit under the surface: a top of -0.6 puts
        // it at -1.1.
        ground->transform()->SetPosition({0, top - 0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    }
};

TEST_F(DropObjectTest, TwoBouncesMeetTheGroundThreeTimesAndLandOnTheThird) {
    MakeGround(0);
    DropCoin* coin = MakeCoin({0, 2, 0});
    coin->_sectors = {{{0, -1, 0.2f}, 0, 0}};
    coin->_force = 5;
    coin->_bounceCount = 2;
    coin->Launch({0, 2, 0});
    int contacts = 0;
    // Read after Launch, so whatever Launch sets does not count as a contact.
    int bounces = coin->_bounce;
    for (int frame = 0; frame < 900 && !coin->HitGround(); ++frame) {
        Step();
        // _bounce changes at a contact that bounces but not at the one that lands, hence two
        // changes for three contacts.
        if (coin->_bounce != bounces) {
            ++contacts;
            bounces = coin->_bounce;
        }
    }
    ASSERT_TRUE(coin->HitGround());
    EXPECT_EQ(contacts, 2) << "two bounces, then the landing contact";
    EXPECT_FALSE(coin->launched);
    EXPECT_NEAR(coin->transform()->position().y, 0, 1e-3f);
    EXPECT_TRUE(coin->rotateTween.IsActive()) << "spins once landed";
    coin->gameObject()->SetActive(false);
    EXPECT_FALSE(coin->rotateTween.IsActive());
}

TEST_F(DropObjectTest, ACurveArcInDepthEndsOnTheGroundItsRayFinds) {
    MakeGround(-0.6f);
    DropCoin* coin = MakeCoin(kKill);
    coin->_useRaycast = false;
    coin->needZLaunch = true;
    // The end keys get rewritten in this very curve: the first goes from 0 to the launch height of
    // 1, and by landing the last holds the ground height of -0.6.
    coin->yCurve = engine::AnimationCurve{{0, 0}, {0.4f, 2}, {1, 0}};
    coin->size = {0.3f, 0.3f, 0.3f};
    coin->Launch(kKill);
    EXPECT_EQ(coin->yCurve[0].value, kKill.y) << "starts at the launch height";
    ASSERT_TRUE(StepUntil([&] { return coin->HitGround(); }, 240));
    EXPECT_FLOAT_EQ(coin->yCurve[coin->yCurve.length() - 1].value, -0.6f);
    EXPECT_NEAR(coin->transform()->position().y, -0.6f, 0.1f);
}

}  // namespace
