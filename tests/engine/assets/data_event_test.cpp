/*
 * Checks events whose listeners are written in JSON, along with the reflected methods and fields
 * they rest on. The fixture writes one fighter template whose root Mover lists five onHit
 * listeners aimed at itself and its children. Most tests instantiate it, fire the event or call a
 * method by name, and read what happened from the calls recorded on the Movers; the last one lists
 * and sets fields on the loaded template directly.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

using engine::Assets;
using engine::GameObject;

class DataEventTest : public AssetFixture {
protected:
    DataEventTest() {
        // A target names an object by its path from the root and, after the colon, a component; an
        // empty path is the root itself. The third listener has no "arg", so it passes on whatever
        // the event was invoked with.
        Write("templates/fighter.json", R"({"type":"GameObject","name":"Fighter",
          "components":[{"type":"Mover","onHit":[
              {"target":"#Arm:Mover","method":"Hit","arg":3},
              {"target":"#Arm:Mover","method":"Shout","arg":"ouch"},
              {"target":"#Arm:Mover","method":"Hit"},
              {"target":"#:Mover","method":"Ping"},
              {"target":"#Fx","method":"SetActive","arg":false}]}],
          "children":[{"name":"Arm","components":[{"type":"Mover"}]},{"name":"Fx"}]})");
    }
};

TEST_F(DataEventTest, ListenersCallReflectedMethodsWithTheConstantOrTheEventsArguments) {
    GameObject* fighter = engine::Instantiate(Assets::Load<GameObject>("templates/fighter"));
    auto* self = fighter->GetComponent<Mover>();
    auto* arm = fighter->transform()->Find("Arm")->gameObject()->GetComponent<Mover>();
    GameObject* fx = fighter->transform()->Find("Fx")->gameObject();

    std::vector<int> byCode;
    uint64_t id = self->onHit.AddListener([&](int n) { byCode.push_back(n); });
    self->onHit.Invoke(4);
    // Invoke(4) gives the first listener its constant 3 and the third the event's own 4, in the
    // order of the file.
    EXPECT_EQ(arm->calls, (std::vector<std::string>{"Hit 3", "Shout ouch", "Hit 4"}));
    EXPECT_EQ(self->calls, std::vector<std::string>{"Ping"});
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(byCode, std::vector<int>{4});
    // The listeners of the copy point into the copy, not into the template.
    EXPECT_TRUE(Assets::Load<GameObject>("templates/fighter")
                    ->transform()
                    ->Find("Arm")
                    ->gameObject()
                    ->GetComponent<Mover>()
                    ->calls.empty());

    self->onHit.RemoveListener(id);
    self->onHit.Invoke(1);
    EXPECT_EQ(byCode, std::vector<int>{4});
    // hits adds up the arguments of both rounds: 3 + 4 from Invoke(4), then 3 + 1 from Invoke(1).
    EXPECT_EQ(arm->hits, 3 + 4 + 3 + 1);
}

TEST_F(DataEventTest, AListenerWhoseTargetIsGoneIsSkippedAndAFailingOneEndsAlone) {
    GameObject* fighter = engine::Instantiate(Assets::Load<GameObject>("templates/fighter"));
    auto* self = fighter->GetComponent<Mover>();
    // Three of the five listeners lose their target here, yet the later Ping must still run.
    engine::DestroyImmediate(fighter->transform()->Find("Arm")->gameObject());
    bool reached = false;
    // Added ahead of the listener that sets reached, so the exception has to be contained for that
    // one to run.
    self->onHit.AddListener([](int) { throw engine::Exception("boom"); });
    self->onHit.AddListener([&](int) { reached = true; });
    self->onHit.Invoke(1);
    EXPECT_EQ(self->calls, std::vector<std::string>{"Ping"});
    EXPECT_TRUE(reached);
    EXPECT_TRUE(engine::Log::Contains("boom"));
}

TEST_F(DataEventTest, MethodsListedInReflectAreCallableByNameForInvoke) {
    GameObject* fighter = engine::Instantiate(Assets::Load<GameObject>("templates/fighter"));
    auto* self = fighter->GetComponent<Mover>();
    // The call waits for a step even with a delay of 0, and two steps must produce one Ping, not
    // two.
    self->Invoke("Ping", 0.0f);
    Step(2);
    EXPECT_EQ(self->calls, std::vector<std::string>{"Ping"});
    // The argument travels by address, so it needs a named object.
    const std::string arg = "hey";
    EXPECT_TRUE(engine::Methods::Call(*self, "Shout", &arg));
    EXPECT_EQ(self->calls.back(), "Shout hey");
}

}  // namespace
}  // namespace assets_test

namespace assets_test {
namespace {

TEST_F(DataEventTest, TheDebugConsoleListsFieldsInDeclarationOrderAndSetsThemFromJson) {
    auto* mover = engine::Assets::Load<Mover>("templates/fighter");
    auto* arm = mover->transform()->Find("Arm")->gameObject()->GetComponent<Mover>();
    auto fields = engine::Types::ListFields(*mover);
    ASSERT_EQ(fields.size(), 8u);
    EXPECT_EQ(fields[0].name, "speed");
    EXPECT_EQ(fields[0].kind, "float");
    EXPECT_EQ(fields[0].value, "1");
    EXPECT_EQ(fields[6].name, "onHit");
    EXPECT_EQ(fields[6].kind, "event");
    // rfind with position 0 tests for a prefix. The x in the raw string's delimiter is needed
    // because the text holds )" after Mover, which would end a plain raw string.
    EXPECT_EQ(fields[6].value.rfind(R"x([{"target":"Arm (Mover)","method":"Hit","arg":3})x", 0), 0u)
        << fields[6].value;

    engine::Types::SetField(*arm, "speed", "2.5");
    EXPECT_EQ(arm->speed, 2.5f);
    // The value is parsed as JSON, so the quoted text is a string and does not fit a float.
    EXPECT_THROW(engine::Types::SetField(*arm, "speed", "\"fast\""), engine::Exception);
    EXPECT_THROW(engine::Types::SetField(*arm, "nope", "1"), engine::Exception);
    auto placement = engine::Types::ListFields(*arm->transform());
    EXPECT_EQ(placement[0].name, "localPosition");
    EXPECT_EQ(placement[0].value, "[0,0,0]");
}

}  // namespace
}  // namespace assets_test
