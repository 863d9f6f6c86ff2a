/*
 * Checks that "#" as an event's target in a data asset means the asset itself. The event and the
 * method it calls both belong to Countdown, so counting the calls shows which object was reached:
 * the loaded asset or its copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/data_event.h"
#include "engine/assets/instantiate.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

// A data asset whose event calls one of its own methods.
class Countdown : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("onEnd", onEnd);
        f.Method("End", &Countdown::End);
    }
    void End() { ++ends; }
    engine::DataEvent<> onEnd;
    int ends = 0;
};

class AssetSelfReferenceTest : public AssetFixture {
protected:
    AssetSelfReferenceTest() { engine::Types::Register<Countdown>("Countdown"); }
};

TEST_F(AssetSelfReferenceTest, HashNamesTheAssetAndACopyCallsItself) {
    // Both spellings, with and without the type, name the asset, so one Invoke calls End twice.
    Write("countdown.json", R"({"type": "Countdown", "onEnd": [{"target": "#", "method": "End"},
        {"target": "#:Countdown", "method": "End"}]})");
    auto* original = engine::Assets::Load<Countdown>("countdown");
    auto copy = engine::Instantiate(original);
    // Had the copy kept the original as its target, the original's count would have risen here.
    copy->onEnd.Invoke();
    EXPECT_EQ(copy->ends, 2);
    EXPECT_EQ(original->ends, 0);
    original->onEnd.Invoke();
    EXPECT_EQ(original->ends, 2);
    EXPECT_EQ(copy->ends, 2);
}

TEST_F(AssetSelfReferenceTest, AHashPathOrAnotherTypeInAnAssetFailsNamingTheFile) {
    int n = 0;
    // The first asks for something below the asset, the second for a type that it is not.
    for (const std::string target : {"#Arm", "#:Table"}) {
        // A new name for each target gives each its own file, and the message must name that file.
        const std::string name = "broken" + std::to_string(n++);
        Write(name + ".json",
              R"({"type": "Countdown", "onEnd": [{"target": ")" + target + R"(", "method": "End"}]})");
        try {
            engine::Assets::Load<Countdown>(name);
            ADD_FAILURE() << target << " loaded";
        } catch (const engine::Exception& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(name + ".json"), std::string::npos) << message;
            EXPECT_NE(message.find("onEnd[0].target"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace assets_test
