/*
 * Exercises the static registry of debug options: registering buttons, toggles, numbers, choices
 * and texts, listing them by category, and reading or changing them by name. A change goes through
 * the option's own callbacks, so the tests bind these to local variables and look there for the
 * effect. A refused change or a callback that throws comes back as false, while a faulty
 * registration throws at once. The registry is shared by all callers and starts empty with each
 * new application, which is what lets the tests reuse names.
 */
#include "platform/debug/debug_console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/exception.h"
#include "tests/support/app_fixture.h"

using platform::DebugConsole;
using platform::DebugNumberRange;
using platform::DebugOption;
using platform::DebugOptionKind;

namespace {

// Reduces a category to its option names in the order the console lists them, so order can be
// compared as plain strings.
std::vector<std::string> Names(const std::string& category) {
    std::vector<std::string> out;
    for (const DebugOption* o : DebugConsole::OptionsIn(category)) out.push_back(o->name);
    return out;
}

class DebugConsoleTest : public AppFixture {};

// The two categories are registered interleaved, and Power (3) comes before SetHealthTalentLevel
// (2), so neither expected order is simply the order of the calls.
TEST_F(DebugConsoleTest, CategoriesKeepFirstRegistrationOrderAndOptionsSortByPriority) {
    DebugConsole::AddButton("Talents", "SkipAllSeconds", [] {});
    DebugConsole::AddButton(
        "Polygon", "GoToPolygon", [] {}, "Go to Polygon");
    // The explicit priority 0 equals the default SkipAllSeconds has, so the tie leaves AllTalents
    // second.
    DebugConsole::AddNumber(
        "Talents", "AllTalents", [] { return 10.0; }, [](double) {}, {}, "Level", 0);
    DebugConsole::AddButton(
        "Talents", "SetAllTalentsLevel", [] {}, "Set All", 1);
    DebugConsole::AddButton(
        "Polygon", "GoToGame", [] {}, "Go to game");
    DebugConsole::AddButton(
        "Talents", "Power", [] {}, "Set Power", 3);
    DebugConsole::AddButton(
        "Talents", "SetHealthTalentLevel", [] {}, "Set Health", 2);

    EXPECT_EQ(DebugConsole::Categories(), (std::vector<std::string>{"Talents", "Polygon"}));
    // Equal priorities (the unprioritised 0s) keep the order they came in.
    EXPECT_EQ(Names("Talents"),
              (std::vector<std::string>{"SkipAllSeconds", "AllTalents", "SetAllTalentsLevel",
                                        "SetHealthTalentLevel", "Power"}));
    EXPECT_EQ(Names("Polygon"), (std::vector<std::string>{"GoToPolygon", "GoToGame"}));
    // A label is optional: GoToPolygon shows its own, while SkipAllSeconds, registered without
    // one, falls back to its name.
    EXPECT_EQ(DebugConsole::Find("GoToPolygon")->shownLabel(), "Go to Polygon");
    EXPECT_EQ(DebugConsole::Find("SkipAllSeconds")->shownLabel(), "SkipAllSeconds");
}

// Replacing keeps the old position: "again" stays between "first" and "last", the count stays 3,
// and pressing it runs the newer action, which sets 2.
TEST_F(DebugConsoleTest, SecondRegistrationOfANameReplacesTheFirstInPlace) {
    int pressed = 0;
    DebugConsole::AddButton("A", "first", [] {});
    DebugConsole::AddButton("A", "again", [&] { pressed = 1; });
    DebugConsole::AddButton("A", "last", [] {});
    DebugConsole::AddButton("A", "again", [&] { pressed = 2; });
    EXPECT_EQ(DebugConsole::count(), 3u);
    EXPECT_EQ(Names("A"), (std::vector<std::string>{"first", "again", "last"}));
    EXPECT_TRUE(DebugConsole::Press("again"));
    EXPECT_EQ(pressed, 2);
}

// Clamping and rounding come before the setter is called, so the bound variable receives the final
// number: 7.6 becomes 8 and 1e12 becomes 2147483647 for Weapon, while Speed keeps 1.25 because its
// range is not an integer one.
TEST_F(DebugConsoleTest, NumbersAreClampedToTheirRangeAndIntegersRounded) {
    double value = 0;
    DebugConsole::AddNumber(
        "Talents", "Weapon", [&] { return value; }, [&](double v) { value = v; },
        DebugNumberRange{0, 2147483647, true});
    // Both options write the same variable, so after the table it holds the last case's result,
    // Speed 9 clamped to 2.
    DebugConsole::AddNumber(
        "Misc", "Speed", [&] { return value; }, [&](double v) { value = v; },
        DebugNumberRange{0.5, 2, false});
    struct Case {
        const char* name;
        double entered, stored;
    };
    const Case cases[] = {{"Weapon", 7.6, 8},    {"Weapon", -3, 0},   {"Weapon", 1e12, 2147483647},
                          {"Speed", 1.25, 1.25}, {"Speed", 0.1, 0.5}, {"Speed", 9, 2}};
    for (const Case& c : cases) {
        EXPECT_TRUE(DebugConsole::SetNumber(c.name, c.entered)) << c.name << " " << c.entered;
        EXPECT_EQ(value, c.stored) << c.name << " " << c.entered;
        // Reading back goes through the getter and must agree with what the setter stored.
        EXPECT_EQ(DebugConsole::GetNumber(*DebugConsole::Find(c.name)), c.stored);
    }
    // NaN compares false with both bounds, so it cannot be clamped into the range. It is refused,
    // and the 2 left by the last case stays.
    EXPECT_FALSE(DebugConsole::SetNumber("Weapon", std::nan("")));
    EXPECT_EQ(value, 2);
}

// Covers the ways a change is refused: no setter, an unknown name, a call meant for another kind
// of option, and a choice index out of range. In each case the bound value must stay untouched.
TEST_F(DebugConsoleTest, ReadOnlyUnknownAndOtherKindsRefuseChanges) {
    bool flag = true;
    int choice = 0;
    // A null setter is allowed and makes the option read-only. It can still be shown through its
    // getter.
    DebugConsole::AddToggle(
        "A/B Analytics", "AnalyticsEnabled", [&] { return flag; }, nullptr);
    DebugConsole::AddNumber(
        "A/B Testing", "ABGroup", [] { return 1.0; }, nullptr, {}, "ABGroup");
    DebugConsole::AddChoice(
        "Abilities", "Ability", {"NONE", "BLINK", "SPACE_DUNK"}, [&] { return choice; },
        [&](int i) { choice = i; });
    DebugConsole::AddText("Info", "Version", [] { return std::string("1.0"); });

    EXPECT_TRUE(DebugConsole::Find("AnalyticsEnabled")->readOnly());
    EXPECT_TRUE(DebugConsole::Find("ABGroup")->readOnly());
    EXPECT_FALSE(DebugConsole::Find("Ability")->readOnly());
    EXPECT_FALSE(DebugConsole::SetToggle("AnalyticsEnabled", false));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(DebugConsole::SetNumber("ABGroup", 0));
    EXPECT_FALSE(DebugConsole::Press("Ability"));
    EXPECT_FALSE(DebugConsole::SetToggle("Ability", true));
    EXPECT_FALSE(DebugConsole::Press("NoSuchOption"));
    // Three choices give the indices 0 to 2, so 3 and -1 are the nearest values outside on either
    // side.
    EXPECT_FALSE(DebugConsole::SetChoice("Ability", 3));
    EXPECT_FALSE(DebugConsole::SetChoice("Ability", -1));
    EXPECT_EQ(choice, 0);
    EXPECT_TRUE(DebugConsole::SetChoice("Ability", 2));
    EXPECT_EQ(choice, 2);
    EXPECT_EQ(DebugConsole::GetText(*DebugConsole::Find("Version")), "1.0");
}

// Names must not be empty, a button needs an action, a toggle needs a getter, and a range's
// minimum must not exceed its maximum (here 2 and 1). The final count of 0 shows that a refused
// registration leaves nothing behind.
TEST_F(DebugConsoleTest, ARegistrationWithoutWhatItsKindNeedsIsRefused) {
    EXPECT_THROW(DebugConsole::AddButton("A", "", [] {}), engine::Exception);
    EXPECT_THROW(DebugConsole::AddButton("A", "NoAction", nullptr), engine::Exception);
    EXPECT_THROW(DebugConsole::AddToggle("A", "NoGetter", nullptr, [](bool) {}), engine::Exception);
    EXPECT_THROW(DebugConsole::AddNumber(
                     "A", "Empty", [] { return 0.0; }, nullptr, DebugNumberRange{2, 1, true}),
                 engine::Exception);
    EXPECT_EQ(DebugConsole::count(), 0u);
}

// Exceptions from callbacks stop at the console: they are logged as errors and the caller gets
// false, both from Press and as the fallback value of a toggle whose getter threw.
TEST_F(DebugConsoleTest, ACallbackThatThrowsIsLoggedAndEndsOnlyThatCall) {
    DebugConsole::AddButton("God Mode", "Die", [] { throw engine::Exception("no hero"); });
    DebugConsole::AddToggle(
        "God Mode", "IsInvulnerable", []() -> bool { throw engine::Exception("no save"); }, [](bool) {});
    EXPECT_FALSE(DebugConsole::Press("Die"));
    EXPECT_TRUE(engine::Log::Contains("DebugConsole: no hero", engine::LogLevel::Error));
    EXPECT_FALSE(DebugConsole::GetToggle(*DebugConsole::Find("IsInvulnerable")));
    EXPECT_TRUE(engine::Log::Contains("DebugConsole: no save", engine::LogLevel::Error));
}

// The action clears the registry that holds it and registers a successor under the same name.
// Press therefore has to keep the running closure alive by itself, otherwise the captured runs
// would be reached through a destroyed object.
TEST_F(DebugConsoleTest, AnActionMayRemoveOrReplaceTheOptionsWhileItRuns) {
    int runs = 0;
    DebugConsole::AddButton("FTUE", "RestartGame", [&] {
        DebugConsole::Clear();
        DebugConsole::AddButton("FTUE", "RestartGame", [] {});
        ++runs;  // the closure that was running is still whole here
    });
    EXPECT_TRUE(DebugConsole::Press("RestartGame"));
    EXPECT_EQ(runs, 1);
    // One option is left, the one added from inside the action, so Press did not put the old one
    // back.
    EXPECT_EQ(DebugConsole::count(), 1u);
}

// No option is registered here: a notification passes on the name it is given, in call order,
// without looking it up.
TEST_F(DebugConsoleTest, ChangeNotificationCarriesTheMemberName) {
    std::vector<std::string> changed;
    auto subscription = DebugConsole::changed().Subscribe([&](std::string name) { changed.push_back(name); });
    DebugConsole::NotifyChanged("ABGroup");
    DebugConsole::NotifyChanged("Weapon");
    EXPECT_EQ(changed, (std::vector<std::string>{"ABGroup", "Weapon"}));
}

// Uses plain TEST because it creates its own applications. The inner block destroys the first
// before the second is built, and the second must see neither the option nor the open state.
TEST(DebugConsoleResetTest, ClosedAndEmptyInEveryNewApplication) {
    {
        engine::Application app;
        DebugConsole::AddButton("A", "a", [] {});
        DebugConsole::SetOpen(true);
    }
    engine::Application app;
    EXPECT_EQ(DebugConsole::count(), 0u);
    EXPECT_FALSE(DebugConsole::isOpen());
}

}  // namespace
