/*
 * Checks when the location announcer plays, how long it holds the flow and what it saves, and that
 * bad announcer data is refused at load. Enter() saves a completion, loads that level, starts an
 * announcer node between a source and a probe, and fires the source. Arrivals at the probe are
 * compared with the time and frame noted just before, which separates leading on at once from
 * waiting. The shown flags live in the save, so a second Enter() in a test sees what the first one
 * left. The data tests instead write broken files before the data root is first read and look for
 * the record's name in the error.
 */
#include "game/flow/announcer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/time.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"
#include "game/ui/announcer_location.h"
#include "game/ui/ui_manager.h"
#include "tests/game/flow/level_graph_fixture.h"

namespace {

using LocationID = Orvik::Data::LocationData::ItemID;

// The settings are pasted in right after the node's type, so they must begin with a comma or be
// empty.
std::string Graph(const std::string& settings) {
    return R"({"type": "FlowGraph", "graph": {"type": "Location"},
        "nodes": [{"id": "source", "type": "TestFlowSource"},
                  {"id": "announcer", "type": "Announcer")" +
           settings + R"(}, {"id": "out", "type": "TestFlowProbe"}],
        "connections": [{"from": "source", "output": "Out", "to": "announcer", "input": "In"},
                        {"from": "announcer", "output": "Out", "to": "out", "input": "In"}]})";
}

// The standard data on a level graph that does nothing by itself: completion 0 plays location 1,
// completion 1 the bonus location, completion 2 location 2.
class AnnouncerTest : public LevelGraphFixture {
protected:
    AnnouncerTest() {
        Write(
            "graphs/location.json",
            R"({"type": "FlowGraph", "graph": {"type": "Location"}, "nodes": [{"id": "play", "type": "Play"}]})");
        WriteStandardData();
        Inventory::Instance()->ABGroupSprint20.SetValue(0);
    }
    // The level of that completion, its announcer node started with those settings.
    void Enter(int completed, const std::string& settings = R"(, "postDelay": 0.5)") {
        // The saved completion is what picks the location, so it has to be changed and saved
        // before LoadMenu.
        Inventory::Instance()->completion.Value().level = completed;
        Inventory::Instance()->completion.Save();
        Runtime* runtime = LoadMenu();
        // Assets load once and the graph's name is fixed, so the Enter() calls of one test need
        // the same settings; a later call with others would still get the first graph.
        location = StartGraph(*runtime, "announce", Graph(settings));
        ASSERT_NE(location, nullptr);
        // Both are taken right before the source fires. The time is unscaled, so waits can be
        // measured in real seconds at any time scale.
        sent = engine::Time::unscaledTime();
        sentFrame = engine::Time::frameCount();
        location->SendEvent<FlowSource>();
    }
    const std::vector<FlowProbe::Arrival>& Out() const { return Probe(*location, "out").arrivals; }
    // An id missing from the list counts as not shown.
    static bool Shown(LocationID id) {
        for (const auto& status : Inventory::Instance()->locationAnnouncers.Value())
            if (status.id == id) return status.shown;
        return false;
    }
    // Announcers placed under the widget, shown or waiting.
    static int Placed() {
        auto* widget = Orvik::UI::UIManager::Instance()->announcerLocation.get();
        // Without a widget the result is -1, so a missing widget cannot pass for one with no
        // announcers.
        return widget ? static_cast<int>(widget->transform()->GetChild(0)->childCount()) : -1;
    }

    Location* location = nullptr;
    double sent = 0;
    int64_t sentFrame = 0;
};

TEST_F(AnnouncerTest, ALocationThatDoesNotPlayLeadsOnInTheStepTheFlowArrivedAndSavesNothing) {
    // Location 1 on a fresh save opens with the fight tutorial; a shown entry never plays again.
    Enter(0);
    // No frame has been stepped since the source fired, so the arrival happened inside SendEvent
    // itself.
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0].frame, sentFrame);
    EXPECT_EQ(Out()[0].mark, 1) << "the flow that came in leads on";
    EXPECT_FALSE(Shown(LocationID::LOCATION_1));
    EXPECT_EQ(Placed(), 0);

    // Marks the entry as an earlier visit would have left it. The loop takes a reference so the
    // saved value itself changes, and Save() keeps it for the menu load in Enter().
    for (auto& status : Inventory::Instance()->locationAnnouncers.Value())
        if (status.id == LocationID::LOCATION_2) status.shown = true;
    Inventory::Instance()->locationAnnouncers.Save();
    Enter(2);
    ASSERT_EQ(Out().size(), 1u);
    EXPECT_EQ(Out()[0].frame, sentFrame);
    EXPECT_EQ(Placed(), 0);
}

TEST_F(AnnouncerTest, AnEntryNotYetShownPlaysOnceAndIsSavedShown) {
    Enter(2);
    // The flow is held as soon as it arrives, while the announcer itself is looked for only after
    // the next step.
    EXPECT_TRUE(Out().empty());
    Step();
    EXPECT_EQ(Placed(), 1) << "the location's announcer is on the screen";
    ASSERT_TRUE(StepUntil([this] { return !Out().empty(); }, 120));
    // The post delay of 0.5 s passes between arrival and way out, with two frames of slack.
    EXPECT_NEAR(Out()[0].unscaledTime - sent, 0.5, 2.0 / 60);
    EXPECT_TRUE(Shown(LocationID::LOCATION_2));
    // Only the entry of the location that played is marked.
    EXPECT_FALSE(Shown(LocationID::LOCATION_1));

    Enter(2);
    EXPECT_EQ(Out().size(), 1u) << "shown: straight on";
}

TEST_F(AnnouncerTest, TheBonusLocationPlaysOnEveryVisitAndLeavesTheListAsItWas) {
    // The bonus location must neither mark an entry nor add one of its own, so the size is
    // compared as well as the flags.
    const auto before = Inventory::Instance()->locationAnnouncers.Value().size();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Enter(1);
        // On the second visit this is the line that fails if the first one had been remembered:
        // the flow would already be out.
        EXPECT_TRUE(Out().empty());
        ASSERT_TRUE(StepUntil([this] { return !Out().empty(); }, 120));
        // Again one on the second visit, so the announcer of the first is not left beside it.
        EXPECT_EQ(Placed(), 1);
        for (const auto& status : Inventory::Instance()->locationAnnouncers.Value())
            EXPECT_FALSE(status.shown);
        EXPECT_EQ(Inventory::Instance()->locationAnnouncers.Value().size(), before);
    }
}

TEST_F(AnnouncerTest, AtHalfSpeedTheWaitEndsWithTheCameraMoveInRealTimeThenThePostDelay) {
    Inventory::Instance()->completion.Value().level = 2;
    Inventory::Instance()->completion.Save();
    // This first load serves only to read where the camera comes to rest; Enter() loads the same
    // level again for the test proper.
    LoadMenu();
    TimeManager::Instance()->SetTimeScale("test", 0.5f);
    Eye& eye = *Eye::Instance();
    const engine::Vector3 goal = eye.GetTargetPosition({0, 0, -1});
    // The camera move of 1 s and the post delay of 0.5 s follow each other, so 1.5 s are expected.
    // Counted in game time at half speed they would take 3 s, which still fits in the 240 steps
    // below and would fail on the time, not on the limit.
    Enter(2, R"(, "useCamera": true, "beginCameraPosition": [0, 4, -6], "beginCameraRotation": [30, 0, 0],
                "durationCameraMove": 1, "postDelay": 0.5)");
    // Enter() has loaded the menu again, so the scale is set once more before the first frame of
    // the wait.
    TimeManager::Instance()->SetTimeScale("test", 0.5f);
    Step();
    // The eye is fetched again here and below, because the reference above was taken before
    // Enter() loaded the level anew.
    const engine::Vector3 start = Eye::Instance()->transform()->position();
    EXPECT_GT(start.y, goal.y + 3) << "from the begin pose";
    ASSERT_TRUE(StepUntil([this] { return !Out().empty(); }, 240));
    EXPECT_NEAR(Out()[0].unscaledTime - sent, 1.5, 2.0 / 60);
    const engine::Vector3 at = Eye::Instance()->transform()->position();
    // The flow leaves half a second after the move, so by now the camera must be at rest on its
    // goal.
    EXPECT_NEAR(at.y, goal.y, 1e-3);
    EXPECT_NEAR(at.z, goal.z, 1e-3);
}

// The data set on its own, before anything has read it.
class AnnouncerDataTest : public GameFixture {
protected:
    // The failure of the data root's load, or "loaded"; with `announcer`, location 2 gives that.
    std::string LoadFailure(const std::string& announcer = "") {
        // The argument is pasted in as raw JSON: null stands bare, and a template path needs its
        // own quotes. When it is empty the location data is left untouched.
        if (!announcer.empty())
            WriteData(std::string(R"([
                {"itemId": "LOCATION_1", "so": "@graphs/location", "announcer": "@templates/ui/announcers/downtown"},
                {"itemId": "LOCATION_2", "so": "@graphs/location", "announcer": )") +
                          announcer + "}]",
                      R"([{"type": "Normal", "levelIndex": 0, "location": 0}])");
        try {
            // The first call reads and checks all the tables, so whatever a test wants to break
            // has to be written before it.
            Orvik::Data::DB::Instance();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "loaded";
    }
};

TEST_F(AnnouncerDataTest, ALocationWithoutAnAnnouncerIsRefusedNamingTheRecord) {
    // Location 1 is given a proper announcer, so the error has to point at items[1], the second
    // record counted from zero.
    const std::string failure = LoadFailure("null");
    EXPECT_NE(failure.find("locations.json: items[1] (LOCATION_2): announcer is not set"), std::string::npos)
        << failure;
}

TEST_F(AnnouncerDataTest, AnAnnouncerWithoutItsItemIsRefusedNamingTheRecord) {
    // This template exists and loads, so the refusal comes from the missing component and not from
    // a missing file.
    Write("templates/plain.json",
          R"({"type": "GameObject", "name": "Plain", "components": [{"type": "RectTransform"}]})");
    const std::string failure = LoadFailure(R"("@templates/plain")");
    EXPECT_NE(failure.find("items[1] (LOCATION_2): announcer Plain has no AnnouncerLocationItem"),
              std::string::npos)
        << failure;
}

TEST_F(AnnouncerDataTest, ABossAnnouncerWithoutItsItemIsRefusedNamingTheBoss) {
    Write("templates/plain.json", R"({"type": "GameObject", "name": "Plain"})");
    std::ifstream in(root / "tables/enemies.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string enemies = text.str();
    const size_t at = enemies.find("\"bossAnouncers\"");
    // If the key were missing, substr would keep the whole text and the new map would land behind
    // the closing brace.
    ASSERT_NE(at, std::string::npos);
    // Everything from the key on is replaced, and the two closing braces end the map and the
    // table. Fields placed after this key in the table would be cut away as well.
    enemies = enemies.substr(0, at) + R"("bossAnouncers": {"BossSharkHead": "@templates/plain"}})";
    Write("tables/enemies.json", enemies);
    // Called without an argument, so the locations keep their data and the boss entry is the only
    // thing changed.
    const std::string failure = LoadFailure();
    EXPECT_NE(failure.find("bossAnouncers.BossSharkHead: Plain has no AnnouncerLocationItem"),
              std::string::npos)
        << failure;
}

}  // namespace
