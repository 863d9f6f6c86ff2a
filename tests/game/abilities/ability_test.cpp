/*
 * Checks how the hero keeps its abilities: an add copies a template, adding a held id again raises
 * the copy's level, a superpower hides the others, and removal takes a copy out of the list at
 * once but frees it later. Noting abilities write their calls to a journal, so the tests compare
 * the exact order of events. Templates belong to the fixture or the test, while the copies belong
 * to the hero and are looked up by label or type. The last test covers loading, where a table
 * record naming an unsuitable asset must stop the data from being used.
 */
#include "game/abilities/ability.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/types.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/exception.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/abilities/ability_stackable.h"
#include "game/abilities/i_ability_updatable.h"
#include "game/combat/character.h"
#include "game/data/db.h"
#include "tests/game/save/save_fixture.h"

namespace {

using namespace Orvik::RuntimeFlow;
using Id = Orvik::Data::AbilityData::ItemID;

// What the test abilities did, in order: "name:Call".
std::vector<std::string> journal;

// An ability that notes its calls and, when told, removes itself or adds another during its step.
class Noting : public Ability, public IAbilityUpdatable {
public:
    // Reflected fields are what a copy takes over, so a held copy keeps its template's label. The
    // three switches below are not reflected and must be set on the held copy, found through Held,
    // not on the template.
    void Reflect(engine::Fields& f) {
        Ability::Reflect(f);
        f("label", label);
    }
    void OnAdd(Character& character, bool playAddFx) override {
        Ability::OnAdd(character, playAddFx);
        journal.push_back(label + ":OnAdd");
    }
    // Hide and Show do not call the base versions, so hiding leaves nothing but its journal line.
    void Hide(Character&) override { journal.push_back(label + ":Hide"); }
    void Show(Character&) override { journal.push_back(label + ":Show"); }
    void OnRemove(Character& character) override {
        Ability::OnRemove(character);
        journal.push_back(label + ":OnRemove");
    }
    // The order is fixed: itself, then the other, then the add. The journals expected by the walk
    // tests depend on it, and the two lines around the changes show what happened inside the step.
    void UpdateAbility(Character& character) override {
        journal.push_back(label + ":Update");
        if (removeSelf) character.RemoveAbility(this);
        if (removeOther) character.RemoveAbility(removeOther);
        // The id is the same for each ability added this way, and an id is held once, so one walk
        // can bring in a single newcomer.
        if (addOther) character.AddAbility(addOther, Id::WARLORD);
        // Still valid after removing itself: the hero keeps the copy until its next LateUpdate.
        journal.push_back(label + ":Updated");
    }

    std::string label = "a";
    bool removeSelf = false;
    // Points at a copy held by the hero, whereas addOther points at a template that is copied when
    // added.
    Ability* removeOther = nullptr;
    Ability* addOther = nullptr;
};

// Behaves exactly like Noting. The separate type lets removal by class tell the two apart, and the
// tests add it under SUPER_PUNCH, the id listed in the superpowers table.
class NotingSuperpower : public Noting {};

class Levelled : public AbilityStackable<float> {
public:
    // Counts the runs of OnAdd on this copy, which separates a real add from a level-up.
    void OnAdd(Character& character, bool playAddFx) override {
        AbilityStackable::OnAdd(character, playAddFx);
        ++adds;
    }
    int adds = 0;  // not reflected: a copy starts at 0
};

// Sets up its own tables, one sound group and a hero. The tables must be in place before Restart,
// and the hero is made after it; a test that restarts again has to make a new hero as well.
class AbilityTest : public save_test::SaveFixture {
protected:
    AbilityTest() {
        engine::Types::Register<Noting, Ability>("Noting");
        engine::Types::Register<NotingSuperpower, Noting, Ability>("NotingSuperpower");
        engine::Types::Register<Levelled, Ability>("Levelled");
        // SHIELD names a sound that is not among the groups declared below, so adding it also
        // covers a sound without a group.
        tables["tables/abilities"] = R"({"type": "TableAbilities", "items": [
            {"itemId": "VAMPIRE", "soundName": ""}, {"itemId": "VAMPIRE", "soundName": "ability_vampire"},
            {"itemId": "SHIELD", "soundName": "not_declared"}]})";
        tables["tables/superpowers"] = R"({"type": "TableSuperpowers", "superpowers": ["SUPER_PUNCH"],
            "superpowerProgressions": [{"level": 3}]})";
        Restart(false);
        engine::AudioManager::AddSoundGroup({"ability_vampire", "", 0.5f, 8, 1.0f});
        hero = MakeObject("hero")->AddComponent<Character>();
        // The journal is global and outlives a test, so lines from an earlier one must not leak
        // in.
        journal.clear();
        levelled.progression = {10, 20, 30};
    }

    // Counts over all audio records so far, so the expected numbers are running totals and not
    // sounds per add.
    int AddSounds() const {
        int n = 0;
        for (const auto& record : engine::AudioManager::Records())
            n += record.action == engine::AudioAction::PlaySound && record.name == "ability_vampire";
        return n;
    }
    static bool Logged(const std::string& text) {
        for (const auto& line : engine::Log::Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    Levelled* HeldLevelled() const { return hero->HasAbility<Levelled>(); }
    // Returns the hero's copy, or null if none carries the label. The cast passes over Levelled
    // copies, so both kinds can be held together.
    Noting* Held(const std::string& label) const {
        for (const auto& ability : hero->Abilities())
            if (auto* noting = dynamic_cast<Noting*>(ability.get()); noting && noting->label == label)
                return noting;
        return nullptr;
    }
    // Each template has its own allocation, so the returned reference stays valid when the vector
    // grows, and it lives as long as the fixture.
    Noting& Template(const std::string& label) {
        auto& t = templates.emplace_back(std::make_unique<Noting>());
        t->label = label;
        return *t;
    }
    // Runs the walk under test directly, without letting a frame pass, so copies removed during it
    // have not been freed when it returns.
    void UpdateWalk() {
        hero->ForEachAbility<IAbilityUpdatable>([this](IAbilityUpdatable& a) { a.UpdateAbility(*hero); });
    }

    Character* hero = nullptr;
    Levelled levelled;
    std::vector<std::unique_ptr<Noting>> templates;
};

TEST_F(AbilityTest, AddingALevelledAbilityAgainRaisesTheHeldCopyUntilItsLastLevel) {
    struct Step {
        bool fromSave;
        // -1 asks for no particular level, so the first add starts at 1.
        int level;  // of the add
        int expectLevel, expectSounds;
    };
    // A fresh add plays the add sound; a level-up plays it unless restored; the fourth add finds
    // the copy at its last level and changes nothing.
    const Step steps[] = {{false, -1, 1, 1}, {false, -1, 2, 2}, {true, -1, 3, 2}, {false, -1, 3, 2}};
    for (const Step& s : steps) {
        hero->AddAbility(&levelled, Id::VAMPIRE, s.fromSave, s.level);
        ASSERT_EQ(hero->Abilities().size(), 1u);
        EXPECT_EQ(HeldLevelled()->Level(), s.expectLevel);
        EXPECT_EQ(AddSounds(), s.expectSounds);
    }
    EXPECT_EQ(HeldLevelled()->adds, 1) << "a level-up does not run OnAdd again";
    EXPECT_TRUE(HeldLevelled()->IsMaxLevel());
    EXPECT_EQ(levelled.Level(), 1) << "the template keeps its level";
    // An add changes the template too: its id is set there, although its level is not touched.
    EXPECT_EQ(levelled.abilityID, Id::VAMPIRE) << "the add writes the id into the template";
}

TEST_F(AbilityTest, ABoosterCopyStartsAtItsLevelWithinTheTableAndAnotherAddRaisesIt) {
    // Level n reads entry n - 1 of the progression: the copy starts at level 2 with 20, and the
    // next add takes it to 3 with 30.
    hero->AddAbility(&levelled, Id::VAMPIRE, true, 2);
    EXPECT_EQ(HeldLevelled()->Level(), 2);
    EXPECT_EQ(AddSounds(), 0) << "restored: no add sound";
    hero->AddAbility(&levelled, Id::VAMPIRE);
    EXPECT_EQ(HeldLevelled()->Level(), 3);
    EXPECT_FLOAT_EQ(HeldLevelled()->CurrentLevelData(), 30);

    // A level from outside the table is brought into it, with an error naming ability and level.
    struct Case {
        int given, kept;
    };
    // A level of 5 comes down to 3, the last one, while 0 and -2 come up to 1.
    for (const Case c : {Case{5, 3}, Case{0, 1}, Case{-2, 1}}) {
        SCOPED_TRACE(c.given);
        Restart(false);
        // Without a clean log and a fresh hero, a message from the previous case could satisfy the
        // check, and the add would raise the held copy instead of starting a new one.
        engine::Log::Clear();
        hero = MakeObject("hero")->AddComponent<Character>();
        hero->AddAbility(&levelled, Id::VAMPIRE, true, c.given);
        EXPECT_EQ(HeldLevelled()->Level(), c.kept);
        EXPECT_TRUE(
            Logged("Levelled (VAMPIRE): level " + std::to_string(c.given) + " is outside its 3 levels"));
    }
}

TEST_F(AbilityTest, OnlyTheSameIdStacksAndAnIdIsHeldOnce) {
    hero->AddAbility(&levelled, Id::VAMPIRE);
    Levelled other;
    other.progression = {1, 2};
    // Set by hand because this template has not been added yet; it is the add that writes the id.
    other.abilityID = Id::SHIELD;
    // A refused stack must return false and leave the level alone, even though the class is the
    // same.
    EXPECT_FALSE(HeldLevelled()->StackAbility(*hero, other, true));
    EXPECT_EQ(HeldLevelled()->Level(), 1);

    // Another levelled id gets a copy of its own; a plain ability of a held id gets none.
    hero->AddAbility(&other, Id::SHIELD);
    EXPECT_EQ(hero->Abilities().size(), 2u);
    hero->AddAbility(&Template("a"), Id::DOT_FIRE);
    // The id is already held, so no copy of "b" is made and the journal has no line for it.
    hero->AddAbility(&Template("b"), Id::DOT_FIRE);
    EXPECT_EQ(hero->Abilities().size(), 3u);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:OnAdd"}));

    Levelled single;
    single.progression = {5};
    hero->AddAbility(&single, Id::ICE_CLONE);
    // The newest copy is at the back of the list. With a single level it is at its maximum from
    // the start.
    EXPECT_TRUE(dynamic_cast<Levelled&>(*hero->Abilities().back()).IsMaxLevel());
    hero->AddAbility(&single, Id::ICE_CLONE);
    EXPECT_EQ(hero->Abilities().size(), 4u) << "a one-level ability added again does nothing";
}

TEST_F(AbilityTest, ASuperpowerHidesEveryOtherAbilityOnceAndShowsThemWhenRemoved) {
    hero->AddAbility(&Template("a"), Id::DOT_FIRE);
    hero->AddAbility(&Template("b"), Id::DOT_ACID);
    // Any value but 0 would do here: it makes the reset by the superpower visible.
    hero->SetDropPunchCount(4);
    journal.clear();

    NotingSuperpower super;
    super.label = "s";
    hero->AddAbility(&super, Id::SUPER_PUNCH);
    // The others are hidden before the superpower's own OnAdd, and it does not hide itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Hide", "b:Hide", "s:OnAdd"}));
    EXPECT_EQ(hero->DropPunchCount(), 0) << "a weapon or berserk punch state ends";

    journal.clear();
    hero->RemoveAbility(Held("s"));
    // The others are shown again before the superpower's OnRemove runs.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Show", "b:Show", "s:OnRemove"}));
    EXPECT_EQ(hero->Abilities().size(), 2u);

    // An ordinary ability hides nothing; a copy no longer in the list is not removed twice.
    journal.clear();
    Noting& plain = Template("c");
    hero->AddAbility(&plain, Id::WARLORD);
    // Kept in a pointer because Held can no longer find the copy after its removal. The second
    // call passes the same pointer, which still refers to live memory as no frame has passed; the
    // third passes a template, which was never in the list.
    Noting* held = Held("c");
    hero->RemoveAbility(held);
    hero->RemoveAbility(held);
    hero->RemoveAbility(&plain);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnAdd", "c:OnRemove"}));
}

TEST_F(AbilityTest, HidingAndShowingAreGuardedAgainstASecondCallInARow) {
    hero->AddAbility(&Template("a"), Id::DOT_FIRE);
    hero->AddAbility(&Template("b"), Id::DOT_ACID);
    journal.clear();
    // Nothing is hidden yet, so this call must leave no journal line.
    hero->ShowAbilities();
    hero->HideAbilities();
    hero->HideAbilities();
    hero->ShowAbilities();
    hero->ShowAbilities();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Hide", "b:Hide", "a:Show", "b:Show"}));
}

TEST_F(AbilityTest, RemovingByClassTakesTheExactClassOnlyAndSkipsOnRemove) {
    hero->AddAbility(&Template("a"), Id::DOT_FIRE);
    NotingSuperpower derived;
    derived.label = "d";
    hero->AddAbility(&derived, Id::SUPER_PUNCH);
    EXPECT_EQ(hero->HasAbility<Noting>(), Held("a")) << "HasAbility is an is-a test, first in the list";
    journal.clear();

    // Removal by class takes the copy out silently, whereas removal by pointer runs OnRemove and,
    // for a superpower, shows the others.
    hero->RemoveAbility<NotingSuperpower>();
    EXPECT_EQ(Held("d"), nullptr);
    hero->RemoveAbility<Noting>();
    EXPECT_TRUE(hero->Abilities().empty());
    EXPECT_TRUE(journal.empty()) << "no OnRemove, so the hidden ability is not shown either";
}

TEST_F(AbilityTest, AnAbilityRemovingItselfDuringAWalkMakesNoOtherMissItsCall) {
    hero->AddAbility(&Template("a"), Id::DOT_FIRE);
    hero->AddAbility(&Template("b"), Id::DOT_ACID);
    Held("a")->removeSelf = true;
    // Taken before the walk, so that it can be checked against a copy that has left the list but
    // still has its memory.
    engine::Ref<Ability> removed(Held("a"));
    journal.clear();

    UpdateWalk();
    // "a:Updated" after "a:OnRemove" shows that the copy finishes its step after leaving the list,
    // and "b" still gets its turn although it has moved up one place.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:Update", "a:OnRemove", "a:Updated", "b:Update", "b:Updated"}));
    EXPECT_FALSE(removed) << "a removed copy counts as absent at once";
    Step();  // its memory goes at the hero's LateUpdate; ASan watches the walk above
    journal.clear();
    UpdateWalk();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:Update", "b:Updated"}));
}

TEST_F(AbilityTest, AWalkCallsAbilitiesAddedDuringItAndSkipsOnesRemovedBeforeTheirTurn) {
    hero->AddAbility(&Template("a"), Id::DOT_FIRE);
    hero->AddAbility(&Template("b"), Id::DOT_ACID);
    hero->AddAbility(&Template("c"), Id::SHIELD);
    // The list goes from a, b, c to a, b, d during a's turn and to b, d during b's. So c is never
    // updated, and d still is, although removing a shifts it forward.
    Held("a")->removeOther = Held("c");
    Held("a")->addOther = &Template("d");
    Held("b")->removeOther = Held("a");  // an earlier one: b's successor must still be reached
    journal.clear();

    UpdateWalk();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update", "c:OnRemove", "d:OnAdd", "a:Updated", "b:Update",
                                                 "a:OnRemove", "b:Updated", "d:Update", "d:Updated"}));
}

// The hero keeps removed copies until its next LateUpdate: a superpower's routine that removes
// its own copy goes on safely to the end of its step.
TEST_F(AbilityTest, ACopyRemovedOutsideAWalkStaysUsableUntilTheHerosNextLateUpdate) {
    hero->AddAbility(&Template("a"), Id::DOT_FIRE);
    Noting* copy = Held("a");
    hero->RemoveAbility(copy);
    // Writes to the copy as well as reading it, so freeing it at removal would show up as a use of
    // dead memory.
    copy->label = "still here";
    EXPECT_EQ(copy->label, "still here");
    Step();
    EXPECT_TRUE(hero->Abilities().empty());
}

TEST_F(AbilityTest, NothingIsAddedWithoutATemplate) {
    hero->AddAbility(nullptr, Id::DOT_FIRE);
    EXPECT_TRUE(hero->Abilities().empty());
}

// Table records must name assets the hero can copy; the data root refuses others at set-up.
TEST_F(AbilityTest, ATableRecordWhoseAssetCannotServeFailsTheDataNamingFileAndRecord) {
    struct Case {
        const char* table;
        const char* text;
        const char* asset;
        const char* message;
    };
    // Three ways to fail: an ability of the wrong kind, a levelled ability without levels, and an
    // asset that is no ability at all. In the second table the first record names no asset and is
    // accepted, so the index in the message must be 1.
    const Case cases[] = {
        {"tables/talents",
         R"({"type": "TableTalents", "items": [{"itemId": 1, "so": "@abilities/x", "progression": [{"value": 1}]}]})",
         R"({"type": "Levelled", "progression": [1]})",
         "assets/tables/talents.json: items[0] (DAMAGE): so assets/abilities/x.json is a Levelled, not a "
         "Talent"},
        {"tables/abilities",
         R"({"type": "TableAbilities", "items": [{"itemId": 2}, {"itemId": 3, "so": "@abilities/x"}]})",
         R"({"type": "Levelled"})",
         "assets/tables/abilities.json: items[1] (VAMPIRE): so assets/abilities/x.json is a levelled ability "
         "with an empty progression"},
        {"tables/superpowers",
         R"({"type": "TableSuperpowers", "items": [{"itemId": 1, "so": "@abilities/x"}]})",
         R"({"type": "TableEnergy"})",
         "assets/tables/superpowers.json: items[0] (DEBRIS): so assets/abilities/x.json is a TableEnergy, "
         "not an "
         "Ability"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Starts again from the default tables, so the broken table of the previous case cannot be
        // the one that fails.
        tables = DefaultTables();
        tables[c.table] = c.text;
        tables["abilities/x"] = c.asset;
        Restart(false);
        try {
            // The first access loads and checks the data, so this is where the exception is
            // expected.
            Orvik::Data::DB::Instance();
            ADD_FAILURE() << "no failure";
        } catch (const engine::Exception& e) {
            // Files are named from the asset root's folder, which is the fixture's own.
            std::string expected = c.message;
            const std::string root = engine::Assets::DisplayName("");
            // Replaces each "assets/", 7 characters long, with the fixture's root; a message holds
            // two of them. The search goes on behind the inserted text, because a root that itself
            // contains "assets/" would otherwise be found again without end.
            for (size_t at = 0; (at = expected.find("assets/", at)) != std::string::npos; at += root.size())
                expected.replace(at, 7, root);
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

}  // namespace
