/*
 * Tests the lookups of the item tables one at a time, on tables filled by hand with just the
 * records a case needs. What recurs is how a lookup fails: some throw an engine::Exception when a
 * record is missing, while others return null, nullopt or a neutral value, and callers depend on
 * which. Random draws are made repeatable by seeding engine::Random before the call. The
 * file-backed skin records are the exception to the in-memory tables, as they are written as JSON
 * and loaded through the assets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "game/data/table_abilities.h"
#include "game/data/table_enemies.h"
#include "game/data/table_enemy_skins.h"
#include "game/data/table_laboratory.h"
#include "game/data/table_locations.h"
#include "game/data/table_purchases.h"
#include "game/data/table_skins.h"
#include "game/data/table_superpowers.h"
#include "game/data/table_talents.h"
#include "game/services/bundle_purchase_object.h"
#include "tests/game/core/game_fixture.h"
#include "tests/support/app_fixture.h"

namespace {

using namespace Orvik::Data;
using Kind = EnemiesData::ItemID;
using Power = SuperpowerData::ItemID;

class ItemTablesTest : public AppFixture {};

// The first step is measured from level 0: unlocks at 3, 8 and 15 give 3, 5 and 7. Without steps
// the call throws instead of returning an empty list.
TEST_F(ItemTablesTest, SuperpowerDeltasAreTheLevelsBetweenUnlockSteps) {
    TableSuperpowers table;
    for (int level : {3, 8, 15}) table.superpowerProgressions.push_back({level, false, Power::DEBRIS, false});
    EXPECT_EQ(table.GetSuperpowersDeltas(), (std::vector<int>{3, 5, 7}));
    table.superpowerProgressions.clear();
    EXPECT_THROW(table.GetSuperpowersDeltas(), engine::Exception);
}

TEST_F(ItemTablesTest, ARandomSuperpowerIsOneNotOwnedNotSoldAndNotNone) {
    TableSuperpowers table;
    for (const auto& entry : engine::EnumValues<Power>()) {
        if (entry.value == Power::NONE) continue;
        SuperpowerData record;
        record.itemId = entry.value;
        // The three records marked as sold must never be drawn, although the player does not own
        // them.
        record.inappPurchase = entry.value == Power::VIP_HAND_OF_GOD ||
                               entry.value == Power::VIP_DEEP_FREEZE || entry.value == Power::VIP_TORNADO;
        table.Items().push_back(record);
    }
    const std::set<Power> expected{Power::GAUNTLET, Power::LASER_EYES, Power::DEEP_FREEZE,
                                   Power::TSUNAMI,  Power::SPACE_DUNK, Power::BLINK};
    const std::vector<Power> owned{Power::DEBRIS, Power::TORNADO};
    std::set<Power> drawn;
    // The seeds are fixed, so a run repeats the same 200 draws and the set of results cannot vary
    // from run to run.
    for (int seed = 0; seed < 200; ++seed) {
        engine::Random::InitState(seed);
        Power power = table.GetRandomSuperpower(owned);
        EXPECT_TRUE(expected.count(power)) << engine::EnumToString(power);
        drawn.insert(power);
    }
    EXPECT_EQ(drawn, expected) << "each candidate can be drawn";

    // The same seed draws the same index of the ascending candidates, and says so.
    engine::Random::InitState(11);
    // Makes the draw the table is expected to make, then seeds again so that the table starts from
    // the same state. This matches only while GetRandomSuperpower takes a single number from 0 to
    // 5 and orders its candidates by enum value, as the std::set does.
    int index = engine::Random::Range(0, 6);
    engine::Random::InitState(11);
    engine::Log::Clear();
    Power power = table.GetRandomSuperpower(owned);
    EXPECT_EQ(power, std::vector<Power>(expected.begin(), expected.end())[index]);
    EXPECT_TRUE(engine::Log::Contains(
        engine::Format("Index - {0}, selected superower - {1}", index, engine::EnumToString(power))));

    // The six candidates and the two already owned together leave just the sold ones, so there is
    // nothing to draw.
    std::vector<Power> all(expected.begin(), expected.end());
    all.insert(all.end(), owned.begin(), owned.end());
    EXPECT_THROW(table.GetRandomSuperpower(all), engine::Exception) << "no candidate left";
    // One missing record fails the draw even though other candidates remain, since the draw looks
    // up each id.
    table.Items().pop_back();
    EXPECT_THROW(table.GetRandomSuperpower({}), engine::Exception) << "a superpower without a record";
}

// Skins of one enemy kind: bands by health, with lists per case that name the skin they hold.
class EnemySkinsTest : public AppFixture {
protected:
    // Gives count skins with one container each, whose material serves as the label the tests read
    // back.
    static std::vector<EnemiesData::SkinData> Skins(const std::string& material, int count = 1) {
        std::vector<EnemiesData::SkinData> skins(count);
        for (auto& skin : skins) {
            EnemiesData::SkinContainer body;
            body.mesh = "body";
            body.material = material;
            skin.containers.push_back(body);
        }
        return skins;
    }
    // Turns the null of a lookup without a skin into a text, so results can be compared as
    // strings.
    static std::string Material(const EnemiesData::SkinData* skin) {
        return skin ? skin->containers[0].material : "none";
    }
    // Appends a band to the one Ninja record, which the first call creates. The default skin is
    // labelled with the lower bound, as in default100. The reference points into the Settings
    // vector, so another call to Band may invalidate it.
    EnemiesData::HPRangeSetting& Band(float low, float high) {
        if (table.Items().empty()) table.Items().push_back({Kind::Ninja, {}});
        auto& band = table.Items()[0].Settings.emplace_back();
        band.hpRange = {low, high};
        band.defaultSkins = Skins("default" + std::to_string(static_cast<int>(low)));
        return band;
    }
    std::string Get(float health, bool hard = false, bool golden = false,
                    LocationData::ItemID location = LocationData::ItemID::LOCATION_1) {
        return Material(table.GetSkin(Kind::Ninja, health, hard, golden, location));
    }
    TableEnemySkins table;
};

// Both bounds belong to a band, so 100 fits the first two and the earlier one wins. 5000 is above
// all of them and takes the last band.
TEST_F(EnemySkinsTest, TheFirstBandHoldingTheHealthChoosesAndTheLastIsOpenUpward) {
    Band(0, 100);
    Band(100, 300);
    Band(300, 301);
    const std::pair<float, const char*> cases[] = {
        {0, "default0"}, {100, "default0"}, {150, "default100"}, {300, "default100"}, {5000, "default300"}};
    for (auto [health, material] : cases) EXPECT_EQ(Get(health), material) << health;

    // Leaves the bands 0 to 100 and 200 to 300. Only the last band's upper end is open, so 150 in
    // the gap and -1 below the first band find nothing.
    table.Items()[0].Settings.erase(table.Items()[0].Settings.begin() + 1);
    table.Items()[0].Settings[1].hpRange = {200, 300};
    EXPECT_EQ(Get(150), "none") << "in the gap between the bands";
    EXPECT_EQ(Get(-1), "none");
}

// The lists are asked in the order golden, hard, override for the location, defaults. An absent
// list passes the choice on. An empty one differs by list: an empty golden or override list means
// no skin, while an empty hard list passes the choice on like an absent one.
TEST_F(EnemySkinsTest, GoldenHardAndLocationListsTakeTurnsBeforeTheDefaults) {
    auto& band = Band(0, 100);
    EXPECT_EQ(Get(50, false, true), "default0") << "no golden list: the defaults";
    // emplace makes the list present but empty, which is not the same as absent.
    band.goldenSkins.emplace();
    EXPECT_EQ(Get(50, false, true), "none") << "an empty golden list: no skin";
    band.goldenSkins = Skins("gold");
    EXPECT_EQ(Get(50, true, true), "gold") << "golden wins over hard";

    band.hardSkins.emplace();
    band.overrideSkins =
        std::vector<EnemiesData::OverrideSkinData>{{Skins("docks"), LocationData::ItemID::LOCATION_2}};
    EXPECT_EQ(Get(50, true), "default0") << "an empty hard list falls through; no override here";
    EXPECT_EQ(Get(50, true, false, LocationData::ItemID::LOCATION_2), "docks");
    band.hardSkins = Skins("hard");
    EXPECT_EQ(Get(50, true, false, LocationData::ItemID::LOCATION_2), "hard");
    // The hard list is filled by now, but without the hard flag it is passed over and the override
    // decides.
    EXPECT_EQ(Get(50, false, false, LocationData::ItemID::LOCATION_2), "docks");
    (*band.overrideSkins)[0].skins.clear();
    EXPECT_EQ(Get(50, false, false, LocationData::ItemID::LOCATION_2), "none") << "an empty override list";
}

// The three skins differ in material, so the set shows which were drawn; each has to turn up
// within the sixty seeds.
TEST_F(EnemySkinsTest, OneSkinOfTheChosenListIsDrawnUniformly) {
    auto& band = Band(0, 100);
    band.defaultSkins = Skins("a", 3);
    (*band.defaultSkins)[1].containers[0].material = "b";
    (*band.defaultSkins)[2].containers[0].material = "c";
    std::set<std::string> seen;
    for (int seed = 0; seed < 60; ++seed) {
        engine::Random::InitState(seed);
        seen.insert(Get(10));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

// The table holds a Ninja record only. GetSkin answers null and logs, so a missing record costs
// the enemy its skin and does not stop the game.
TEST_F(EnemySkinsTest, AKindWithoutARecordGetsNoSkinAndALogLine) {
    Band(0, 100);
    EXPECT_EQ(table.GetSkin(Kind::Biker, 50, false, false, LocationData::ItemID::LOCATION_1), nullptr);
    EXPECT_TRUE(engine::Log::Contains("TableEnemySkins: no skin record for enemy Biker; it gets no skin"));
}

class EnemySkinFilesTest : public GameFixture {};

// A kind's record may lie in a file of its own, read at the first lookup of that kind alone; a
// file holding another kind's skins is refused there.
TEST_F(EnemySkinFilesTest, AKindsRecordLoadsFromItsOwnFileAtItsFirstLookup) {
    Write("tables/test_skins/ninja.json", R"({"type": "EnemySkinFile", "itemID": "Ninja", "Settings": [
        {"hpRange": [0, 10], "defaultSkins": [{"containers": [{"mesh": "m", "material": "ninja"}]}]}]})");
    // The fault to be found: the table lists this file under Biker, but the file says Ninja.
    Write("tables/test_skins/biker.json", R"({"type": "EnemySkinFile", "itemID": "Ninja", "Settings": []})");
    // Fighter has its record in the table itself, while Ninja and Biker are references to files of
    // their own.
    Write("tables/test_skins.json", R"({"type": "TableEnemySkins", "items": [{"itemID": "Fighter"}],
        "files": {"Ninja": "@tables/test_skins/ninja", "Biker": "@tables/test_skins/biker"}})");
    auto* table = engine::Assets::Load<TableEnemySkins>("tables/test_skins");
    // Loading the table must not load the files it refers to.
    EXPECT_FALSE(table->files.at(Kind::Ninja).IsLoaded());
    const auto* skin = table->GetSkin(Kind::Ninja, 5, false, false, LocationData::ItemID::LOCATION_1);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->containers[0].material, "ninja");
    // The addresses are compared to show that GetItem returns the record held by the loaded file
    // and not a copy of it.
    EXPECT_EQ(&table->GetItem(Kind::Ninja).Settings, &table->files.at(Kind::Ninja)->record.Settings);
    // The lookups of Ninja must leave Biker's file unread, which is also why its wrong content has
    // caused no error so far.
    EXPECT_FALSE(table->files.at(Kind::Biker).IsLoaded());
    EXPECT_EQ(table->GetItem(Kind::Fighter).itemID, Kind::Fighter);
    try {
        table->GetItem(Kind::Biker);
        ADD_FAILURE() << "loaded";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "assets/tables/test_skins.json: files.Biker: the file holds the skins of Ninja");
    }
    // Archer is neither among the items nor among the files, so there is nothing to load and the
    // lookup throws.
    EXPECT_THROW(table->GetItem(Kind::Archer), engine::Exception);
}

// Health is listed twice, and the first entry, 1.5, wins over the 9. A parameter without an entry
// gives the neutral factor 1, but a kind without a record throws.
TEST_F(ItemTablesTest, EnemyTablesGiveFactorsByFirstEntryAndSoundsByKind) {
    TableEnemies table;
    EnemiesData thug;
    thug.id = Kind::ArmoredThug;
    thug.hardLevelParameters = {{ParametrType::Health, 1.5f}, {ParametrType::Health, 9}};
    thug.hardEnemyParameters = {{ParametrType::Armor, 2}};
    table.Items().push_back(thug);
    EXPECT_FLOAT_EQ(table.GetHardLvlMultiplier(Kind::ArmoredThug, ParametrType::Health), 1.5f);
    EXPECT_FLOAT_EQ(table.GetHardLvlMultiplier(Kind::ArmoredThug, ParametrType::Speed), 1);
    EXPECT_FLOAT_EQ(table.GetHardEnemyMultiplier(Kind::ArmoredThug, ParametrType::Armor), 2);
    EXPECT_THROW(table.GetHardLvlMultiplier(Kind::Biker, ParametrType::Health), engine::Exception);

    // The sounds are chosen by kind through static methods, so they need no record; nullopt means
    // that the kind has no death sound.
    EXPECT_EQ(TableEnemies::GetDeathSoundForEnemyWithKey(Kind::ArmoredThug), std::nullopt);
    EXPECT_EQ(TableEnemies::GetDeathSoundForEnemyWithKey(Kind::None), std::nullopt);
    EXPECT_EQ(TableEnemies::GetDeathSoundForEnemyWithKey(Kind::Ninja), "enemy_hurt");
    EXPECT_EQ(TableEnemies::GetDeathSoundForEnemyWithKey(Kind::BossSharkHead), "big_enemy_hurt");
    EXPECT_EQ(TableEnemies::GetHitSoundForEnemyWithKey(Kind::Gangster), "big_enemy_hurt");
}

// An entry counts once its first number is reached, and the last such entry gives the reward: 12
// passes both 0 and 10 and gets 8000, 3 passes only 0 and gets 5000. With a single entry at 5, the
// value 3 reaches nothing and gets 0.
TEST_F(ItemTablesTest, DefeatRewardsKeepTheLastEntryReachedInListOrder) {
    TableLocations table;
    EXPECT_EQ(table.GetDefeatReward(0), 5000) << "the default entry";
    table.defeatRewards = {{0, 5000}, {10, 8000}};
    EXPECT_EQ(table.GetDefeatReward(12), 8000);
    EXPECT_EQ(table.GetDefeatReward(3), 5000);
    table.defeatRewards = {{5, 100}};
    EXPECT_EQ(table.GetDefeatReward(3), 0);
}

// The first record of the id has no sound, so the search must go on to the second instead of
// stopping at the first match.
TEST_F(ItemTablesTest, TheAddSoundComesFromTheFirstRecordOfTheIdThatHasOne) {
    TableAbilities table;
    AbilityData silent, loud;
    silent.itemId = loud.itemId = AbilityData::ItemID::SPHERES;
    loud.soundName = "spheres_add";
    table.Items() = {silent, loud};
    EXPECT_EQ(table.GetAddSoundByAbilityItemID(AbilityData::ItemID::SPHERES), "spheres_add");
    EXPECT_EQ(table.GetAddSoundByAbilityItemID(AbilityData::ItemID::SHIELD), std::nullopt);
}

// The given number counts from 0 and stages from 1, so 999 reaches stage 1000. With stages 8 and 5
// blocked the lower one counts whatever the list order: 3 is stage 4 and too early, 4 is stage 5
// and enough.
TEST_F(ItemTablesTest, TalentsShowOnceTheTutorialIsDoneOrTheLowestBlockingStageIsReached) {
    TableTalents table;
    TalentData health;
    health.progression.resize(3);
    table.Items().push_back(health);
    EXPECT_TRUE(table.ShowTalents(true, 0));
    EXPECT_FALSE(table.ShowTalents(false, 998)) << "no blocked level: stage 1000";
    EXPECT_TRUE(table.ShowTalents(false, 999));
    table.Items()[0].progression[1] = {0, true, 8};
    table.Items()[0].progression[2] = {0, true, 5};
    EXPECT_FALSE(table.ShowTalents(false, 3));
    EXPECT_TRUE(table.ShowTalents(false, 4));
}

// Prices rise by 100 a level up to maxLevels. Calculate gives the attack speed record its 20
// levels itself, and a curve without keys evaluates to 0.
TEST_F(ItemTablesTest, TheEditorFillsPricesAndTheAttackSpeedCurve) {
    TableTalents table;
    table.maxLevels = 3;
    table.fillMocupCost();
    EXPECT_EQ(table.cost, (std::vector<int>{100, 200, 300}));
    TalentData speed;
    speed.itemId = TalentData::ItemID::ATTACK_SPEED;
    table.Items().push_back(speed);
    table.Calculate();
    ASSERT_EQ(table.Items()[0].progression.size(), 20u) << "attackSpeedLevelCount";
    EXPECT_FLOAT_EQ(table.Items()[0].progression[19].value, 0) << "an empty curve";
}

// An item adds its number of levels less one, as level 0 is the start: 3 for HEARTS and 2 for
// BERSERK make 5, and the hidden TOSSABLES add nothing.
TEST_F(ItemTablesTest, TheLaboratoryCountsVisibleLevelsAndFindsItsFirstItem) {
    TableLaboratory table;
    auto add = [&](LaboratoryItemData::ItemID id, int levels, bool hide) {
        LaboratoryItemData item;
        item.itemId = id;
        item.hide = hide;
        item.progression.resize(levels);
        table.Items().push_back(item);
    };
    add(LaboratoryItemData::ItemID::HEARTS, 4, false);
    add(LaboratoryItemData::ItemID::BERSERK, 3, false);
    add(LaboratoryItemData::ItemID::TOSSABLES, 6, true);
    EXPECT_EQ(table.GetMaxLaboratoryLevel(), 5);
    EXPECT_THROW(table.GetFirstUnlockedLaboratoryItem(), engine::Exception);
    // The group names BERSERK first, yet HEARTS is expected, so the order within the group does
    // not decide.
    table.itemGroups.push_back(
        {{LaboratoryItemData::ItemID::BERSERK, LaboratoryItemData::ItemID::HEARTS}, {}});
    EXPECT_EQ(table.GetFirstUnlockedLaboratoryItem(), LaboratoryItemData::ItemID::HEARTS);
    // The level is the index into progression: with three entries 2 is the last and 3 throws.
    // Comparing addresses shows that the table's own entry is returned.
    EXPECT_EQ(&table.GetCurrentLevelItemData(LaboratoryItemData::ItemID::BERSERK, 2),
              &table.Items()[1].progression[2]);
    EXPECT_THROW(table.GetCurrentLevelItemData(LaboratoryItemData::ItemID::BERSERK, 3), engine::Exception);
}

TEST_F(ItemTablesTest, WeekendOffersAreBundlesOrEmptyAndUnknownProductsFail) {
    // The table keeps pointers to these two objects, so they are declared before it and outlive
    // it.
    Orvik::Purchasing::BundlePurchaseObject first;
    first.key = PurchaseKey::WEEKEND_OFFER_BUNDLE1;
    Orvik::Purchasing::PurchaseObject second;
    second.key = PurchaseKey::WEEKEND_OFFER_BUNDLE2;
    TablePurchases table;
    table.Items().resize(2);
    table.Items()[0].purchase = &first;
    table.Items()[1].purchase = &second;
    // The second offer is a plain PurchaseObject, so its place holds null and the list keeps its
    // length.
    EXPECT_EQ(table.GetWeekendOffers(),
              (std::vector<Orvik::Purchasing::BundlePurchaseObject*>{&first, nullptr}));
    EXPECT_EQ(table.GetPurchaseObject(PurchaseKey::WEEKEND_OFFER_BUNDLE2), &second);
    EXPECT_EQ(table.GetStarterPackPurchaseObject(PurchaseKey::WEEKEND_OFFER_BUNDLE1), nullptr);
    EXPECT_THROW(table.GetPurchaseObject(PurchaseKey::NO_ADS), engine::Exception);
    // The price set on the record has to arrive in the purchase object it points to.
    table.Items()[1].SetPrice("$0.99");
    EXPECT_EQ(second.price, "$0.99");
}

TEST_F(ItemTablesTest, SkinRaritiesNameTheirEffectAndTheirColouredText) {
    SkinData skin;
    const std::pair<SkinRarityData::Rarity, Orvik::FX::FXType> cases[] = {
        {SkinRarityData::Rarity::COMMON, Orvik::FX::FXType::SkinRegular},
        {SkinRarityData::Rarity::RARE, Orvik::FX::FXType::SkinRare},
        {SkinRarityData::Rarity::EPIC, Orvik::FX::FXType::SkinLegendary},
        {SkinRarityData::Rarity::VIP, Orvik::FX::FXType::SkinVIP}};
    for (auto [rarity, fx] : cases) {
        skin.rarity = rarity;
        EXPECT_EQ(TableSkins::GetAppropriateRarityVfx(skin), fx);
    }
    // 15 is no value of the enum; it stands for damaged data, which must give no effect and a log
    // line.
    skin.rarity = static_cast<SkinRarityData::Rarity>(15);
    EXPECT_EQ(TableSkins::GetAppropriateRarityVfx(skin), Orvik::FX::FXType::None);
    EXPECT_TRUE(engine::Log::Contains("Unknown skin rarity 15"));

    TableSkins table;
    SkinRarityData rare;
    rare.rarity = SkinRarityData::Rarity::RARE;
    rare.rarityString = "RARITY_RARE";
    rare.rarityStringColor = {1, 0.5f, 0};
    table._skinRarities[SkinRarityData::Rarity::RARE] = rare;
    // rfind from position 0 tests for a prefix. A red of 1 becomes FF, and a green of 0.5 is 127.5
    // of 255, rounded up to 128 or hexadecimal 80, hence FF8.
    EXPECT_EQ(table.GetSkinRarityString(SkinRarityData::Rarity::RARE).rfind("<color=#FF8", 0), 0u);
    EXPECT_THROW(table.GetSkinRarityString(SkinRarityData::Rarity::EPIC), engine::Exception);
    EXPECT_EQ(TableSkins::SkinsNamesForIDs({SkinData::ItemID::NINJA, SkinData::ItemID::VIP_WOLF}),
              (std::vector<std::string>{"NINJA", "VIP_WOLF"}));
}

}  // namespace
