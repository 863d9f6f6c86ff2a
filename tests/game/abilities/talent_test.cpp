/*
 * Follows a talent from the saved level to its effect on the hero. Setup turns the level into a
 * modifier by way of the talents table or the game-plus table, and OnAdd or the hero's combat code
 * then applies it. One fixture uses the game's own data; the other writes small tables so that
 * each number can be worked out by hand. Later tests skip Setup and set the modifier directly, to
 * check one effect at a time.
 */
#include "game/abilities/talent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/engine_types.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/abilities/i_ability_defence.h"
#include "game/abilities/talent_attack_speed.h"
#include "game/abilities/talent_income.h"
#include "game/abilities/talent_inspiration.h"
#include "game/abilities/talent_power.h"
#include "game/abilities/talent_recovery.h"
#include "game/abilities/talent_shield.h"
#include "game/abilities/talent_strength.h"
#include "game/combat/character.h"
#include "game/core/game_types.h"
#include "game/data/db.h"
#include "game/data/parametr.h"
#include "game/save/inventory.h"
#include "tests/game/core/game_fixture.h"
#include "tests/game/save/save_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using TalentID = Orvik::Data::TalentData::ItemID;

// The hero's loading step for talents: every saved talent in saved order, copied from the talents
// table's template, set up, appended, then added with add effects.
void LoadTalents(Character& hero) {
    for (const auto& saved : Inventory::Instance()->talents.Value()) {
        // The template belongs to the table and may be of another ability type; the cast gives
        // null in that case.
        auto* asset =
            dynamic_cast<Talent*>(Orvik::Data::DB::Instance()->talents()->GetItem(saved.talent).so.get());
        // A failed assertion leaves only this helper and not the calling test, but it does keep a
        // null template from being copied.
        ASSERT_NE(asset, nullptr);
        // Setup writes the level's value into the talent, so it works on a copy and leaves the
        // table's template untouched.
        std::unique_ptr<Talent> copy = engine::Instantiate(static_cast<const Talent*>(asset));
        copy->Setup();
        // The reference is taken before the move. Afterwards copy is empty, but the talent itself
        // stays at the same address inside the hero's list.
        Talent& added = *copy;
        hero.Abilities().push_back(std::move(copy));
        added.OnAdd(hero, true);
    }
}

Character& MakeHero(engine::GameObject* object) {
    Character& hero = *object->AddComponent<Character>();
    // Starts the hero at full health, a base of 100, so that a talent which raises only the
    // maximum would show as a gap between the two figures.
    hero.Health().SetToMaximum();
    return hero;
}

// The game's own data and talent assets.
class TalentTest : public GameFixture {};

TEST_F(TalentTest, StrengthRaisesMaximumAndCurrentHealth) {
    // The save has to be in place before LoadTalents reads it through the inventory.
    engine::Prefs::SetString(
        "TALENTS", R"({"m_Value":[{"talent":0,"level":2},{"talent":1,"level":2},{"talent":2,"level":2}]})");
    Character& hero = MakeHero(MakeObject("hero"));
    LoadTalents(hero);
    ASSERT_EQ(hero.Abilities().size(), 3u);
    EXPECT_FLOAT_EQ(hero.Health().Value(), 120) << "the table's +20 at level 2";
    EXPECT_FLOAT_EQ(hero.Health().CurrentValue(), 120);
    ASSERT_NE(hero.HasAbility<TalentPower>(), nullptr);
    EXPECT_FLOAT_EQ(hero.HasAbility<TalentPower>()->DamageAdd(), 3);
    EXPECT_FLOAT_EQ(hero.TimeScale(), 1.021f);
    for (const auto& talent : hero.Abilities())
        EXPECT_EQ(talent->abilityID, Orvik::Data::AbilityData::ItemID::NONE) << "never found by id";
    // An unlogged run also shows that the saved levels lie within the game's own tables.
    for (const auto& line : engine::Log::Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

// Tables of the tests' own: HEALTH 0/20/40, DAMAGE 0/5 with game-plus levels beyond.
class TalentValueTest : public save_test::SaveFixture {
protected:
    TalentValueTest() {
        // The tables below name their types as text, so those types must be registered before
        // anything loads them.
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        tables["tables/talents"] = R"({"type": "TableTalents", "items": [
            {"itemId": "HEALTH", "so": "@abilities/strength", "upgradePrices": [1, 2, 3],
             "progression": [{"value": 0}, {"value": 20}, {"value": 40}]},
            {"itemId": "DAMAGE", "so": "@abilities/power", "upgradePrices": [1, 2],
             "progression": [{"value": 0}, {"value": 5}]},
            {"itemId": "ATTACK_SPEED", "so": "@abilities/speed", "upgradePrices": [1, 2],
             "progression": [{"value": 1}, {"value": 1.1}]}]})";
        tables["tables/gamePlus"] = R"({"type": "TableGamePlus", "talents": [
            {"id": "DAMAGE", "typeProgression": "Steped", "steped": {"multiplier": 1, "step": 0.2}}]})";
        tables["abilities/strength"] = R"({"type": "TalentStrength"})";
        tables["abilities/power"] = R"({"type": "TalentPower"})";
        tables["abilities/speed"] = R"({"type": "TalentAttackSpeed"})";
        Restart(false);
        inventory = &StartAndSetUp();
        hero = &MakeHero(MakeObject("hero"));
    }
    // True if some logged line contains the text; the rest of the line does not matter.
    static bool Logged(const std::string& text) {
        for (const auto& line : engine::Log::Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }

    Inventory* inventory = nullptr;
    Character* hero = nullptr;
};

TEST_F(TalentValueTest, SetupReadsTheSavedLevelFromTheTableOrFromGamePlusBeyondIt) {
    struct Case {
        TalentID talent;
        int level;
        float modifier;
        bool error;
    };
    // Levels count from 0, so level 2 is the last of the three for HEALTH, while the table for
    // DAMAGE ends at level 1. Beyond that, level n + 1 is game plus n, and the last table value is
    // multiplied by 1 + 0.2 x (n - 1): level 3 gives 5 x 1.2 = 6.
    const Case cases[] = {
        {TalentID::HEALTH, 2, 40, false}, {TalentID::HEALTH, 0, 0, false},
        {TalentID::DAMAGE, 3, 6, false},  // game plus 2: 5 x 1.2
        {TalentID::DAMAGE, 4, 7, false},  // game plus 3: 5 x 1.4
        {TalentID::HEALTH, 5, 40, true},  // beyond the table, no game-plus entry: the last level
        {TalentID::HEALTH, -1, 0, true},  // a corrupt save: the first level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.talent) + " at " + std::to_string(c.level));
        // Cleared for each case, or an error logged by an earlier one would count for those after
        // it.
        engine::Log::Clear();
        inventory->TalentSetLevel(c.talent, c.level);
        std::unique_ptr<Talent> talent;
        if (c.talent == TalentID::HEALTH)
            talent = std::make_unique<TalentStrength>();
        else
            talent = std::make_unique<TalentPower>();
        // Both ids are set wrong on purpose, so the checks below can pass only if Setup overwrites
        // them.
        talent->talentId = TalentID::ATTACK_SPEED;  // the class forces its own
        talent->abilityID = Orvik::Data::AbilityData::ItemID::VAMPIRE;
        talent->Setup();
        EXPECT_EQ(talent->talentId, c.talent);
        EXPECT_EQ(talent->abilityID, Orvik::Data::AbilityData::ItemID::NONE);
        EXPECT_NEAR(talent->modifier, c.modifier, 1e-5);
        // Only the HEALTH levels 5 and -1 fall outside 0 to 2 with nothing to extend them; Setup
        // reports these but still yields a usable value.
        EXPECT_EQ(Logged("saved level " + std::to_string(c.level) +
                         " of talent HEALTH is outside its 3 table "
                         "levels"),
                  c.error);
    }
}

TEST_F(TalentValueTest, ATalentMissingFromTheSaveFailsItsSetup) {
    // Entry 1 is DAMAGE, the talent that TalentPower looks for.
    inventory->talents.Value().erase(inventory->talents.Value().begin() + 1);
    TalentPower power;
    try {
        power.Setup();
        // Reached only if Setup returns normally, so a silent success fails the test too.
        ADD_FAILURE() << "no failure";
    } catch (const engine::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "talent DAMAGE not found in inventory!");
    }
}

TEST_F(TalentValueTest, HealthAtLevelTwoOfZeroTwentyFortyGivesFortyMoreMaximumAndCurrentHealth) {
    inventory->TalentSetLevel(TalentID::HEALTH, 2);
    // Level 0 of attack speed is a factor of 1, not 0, so the hero's time must come out unchanged.
    inventory->TalentSetLevel(TalentID::ATTACK_SPEED, 0);
    LoadTalents(*hero);
    EXPECT_FLOAT_EQ(hero->Health().Value(), 140);
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 140);
    EXPECT_FLOAT_EQ(hero->TimeScale(), 1) << "attack speed 1 leaves the hero's time factor";
}

// A defence that notes the damage it is handed.
class Seeing : public Ability, public IAbilityDefence {
public:
    // It only reads the damage and leaves it as it is, so the final value below is the work of the
    // shield alone.
    void ModifyDamage(Parametr& damage, IAttacker*) override { seen.push_back(damage.Value()); }
    std::vector<float> seen;
};

TEST_F(TalentValueTest, ShieldTakesItsPercentOffAHitBeforeTheNextDefenceSeesIt) {
    auto shield = std::make_unique<TalentShield>();
    shield->modifier = 20;
    // Order matters: the defences run in the order of this list, each on what the one before left.
    // The shield makes 50 x 0.8 = 40, and the second defence must see 40, not 50.
    hero->Abilities().push_back(std::move(shield));
    hero->Abilities().push_back(std::make_unique<Seeing>());
    Parametr incoming(ParametrType::Damage, 0);
    incoming.Change(50);
    hero->ForEachAbility<IAbilityDefence>([&](IAbilityDefence& d) { d.ModifyDamage(incoming, nullptr); });
    EXPECT_FLOAT_EQ(incoming.Value(), 40);
    EXPECT_EQ(hero->HasAbility<Seeing>()->seen, std::vector<float>{40});
}

TEST_F(TalentValueTest, PowerAddsItsValueToEveryRollAsATalentBonus) {
    Orvik::Data::TableDamage table;
    Orvik::Data::DamageData punch;
    // Lowest and highest are equal, so the random roll can give nothing but 10.
    punch.damage = {10, 10};
    table.Items().push_back(punch);
    Orvik::Data::TableDamage::Abilities abilities;
    auto power = std::make_unique<TalentPower>();
    power->modifier = 5;
    abilities.push_back(std::move(power));
    bool crit = false;
    EXPECT_FLOAT_EQ(table.GetFullDamage(punch.itemId, abilities, crit), 15) << "10 + 5";
    ASSERT_EQ(table.cachedAttack.modifiers().size(), 1u) << "no percent modifier for its 0";
    EXPECT_EQ(table.cachedAttack.modifiers().front()->type, ModifierType::ADDITIVE);
    EXPECT_EQ(table.cachedAttack.modifiers().front()->source, ModifierSource::TALENT);
    EXPECT_FLOAT_EQ(table.GetBaseDamage(punch.itemId, abilities), 15) << "a talent counts in the base damage";
}

TEST_F(TalentValueTest, IncomeRaisesWaveGoldByItsPercentRoundedDown) {
    TalentIncome income;
    income.modifier = 15;
    // 1.15 has no exact binary form, so this also guards the rounding down: a product a hair under
    // 115 must not become 114.
    EXPECT_EQ(income.BoostIncome(100), 115);
    EXPECT_EQ(income.BoostIncome(7), 8) << "floor(8.05)";
    EXPECT_EQ(income.BoostIncome(0), 0);
}

TEST_F(TalentValueTest, HeartsPassTheRecoveryTalentAndInspirationHealsAShareOfTheMaximum) {
    auto recovery = std::make_unique<TalentRecovery>();
    // The bonus is a fixed amount added to the heal, not a percentage: 50 + 10 + 5 = 65.
    recovery->modifier = 5;
    hero->Abilities().push_back(std::move(recovery));
    TalentInspiration inspiration;
    inspiration.modifier = 10;
    // Sounds played under this name are counted at the end to tell which heals are heard.
    engine::AudioManager::AddSoundGroup({"bar_green", "", 0.1f, 8, 1.0f});
    hero->Health().SetCurrentValue(50);

    hero->Heal(10, HealSource::HEART);
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 65);
    hero->Heal(10, HealSource::VAMPIRISM);
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 75) << "only hearts get the bonus";
    // The share is taken of the maximum, not of the current 75, which would give 7.5.
    inspiration.Heal(*hero);
    EXPECT_FLOAT_EQ(hero->Health().CurrentValue(), 85) << "10 % of 100";
    int greens = 0;
    for (const auto& record : engine::AudioManager::Records()) greens += record.name == "bar_green";
    // The two are the heart and the inspiration heal.
    EXPECT_EQ(greens, 2) << "no sound for vampirism";
}

}  // namespace
