/*
 * Checks that field values survive the way from JSON text into objects and back. The first test
 * puts constant texts through templates and data assets, compares what is written with what was
 * read, then looks at the loaded objects, since an echo of the text would pass the comparison
 * alone. The others call Json::Read and Json::Write directly, for hand-written forms, exact
 * output, error messages and the precision of numbers. The constant texts must stay in the
 * writer's own form, field order and number format included, because they are compared character
 * by character.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

#include "engine/assets/json.h"
#include "engine/assets/object_template.h"
#include "tests/engine/assets/asset_fixture.h"

namespace assets_test {
namespace {

using engine::Assets;
using engine::GameObject;
using engine::Json;

// Canonical text: every field in declaration order, as the writer puts it.
const char* kAllKinds =
    R"({"i8":-128,"u8":255,"i16":-32768,"u16":65535,"i32":-2147483648,"u32":4294967295,)"
    R"("i64":-9223372036854775808,"u64":18446744073709551615,"f":0.3,"d":0.1,"b":true,"s":"say \"hi\"\n",)"
    R"("e":7,"v2":[1,2],"v3":[0.5,-1,2.25],"v4":[1,2,3,4],"iv2":[-3,4],"q":[0,0.70710677,0,0.70710677],)"
    R"("c":[1,0.5,0.25,1],"curve":[[0,0],[1,1,2,"Infinity"]],"list":[3,1,2],"bools":[true,false],)"
    R"("fixed":[1e-07,3.4028235e+38,"NaN"],"byName":{"a":1,"b":2},"byKind":{"1":0.5,"7":2},"names":["x","y"],)"
    R"("steps":[{"delay":1,"name":"one"}],"step":{"delay":0.25,"name":"solo"},"maybe":null,)"
    R"("commands":[{"type":"WaitSeconds","order":1,"seconds":2.5},)"
    R"({"type":"SpawnWave","order":2,"kinds":[1,7],"step":{"delay":0,"name":""}}],)"
    R"("shared":{"type":"Command","order":3}})";

// %ALL% is filled with kAllKinds before the text is written to a file. The references run both
// ways in the tree, from Body up to the root Mover and down to Head, so they can only be resolved
// with all the objects at hand. The null inside "crew" has to keep its place in the list.
const char* kRig =
    R"({"type":"GameObject","name":"Rig","tag":"Enemy","layer":9,"components":[)"
    R"({"type":"Holder","all":%ALL%},)"
    R"({"type":"Mover","speed":1,"target":null,"head":null,"buddy":null,"table":null,"spawn":null,"onHit":[],"crew":[]}],)"
    R"("children":[{"name":"Body","components":[)"
    R"({"type":"Transform","localPosition":[0,1,0],"localRotation":[0,0,0,1],"localScale":[2,2,2]},)"
    R"({"type":"Mover","enabled":false,"speed":2.5,"target":"#Body/Head","head":"#Body/Head","buddy":"#:Mover",)"
    R"("table":"@tables/t","spawn":"@templates/other",)"
    R"("onHit":[{"target":"#:Mover","method":"Hit","arg":3},{"target":"#Body/Head","method":"SetActive","arg":false},)"
    R"({"target":"#Body:Mover","method":"Ping"}],"crew":["#:Mover",null,"#Body:Mover"]}],)"
    R"("children":[{"name":"Head","active":false}]}]})";

// "other" refers to this very table, so loading it meets its own path again while it is being
// read.
const char* kTable =
    R"({"type":"Table","rows":[{"kind":1,"hp":20,"steps":[{"delay":0.5,"name":"x"}]}],)"
    R"("first":{"type":"WaitSeconds","order":0,"seconds":1},"other":"@tables/t","enemy":"@templates/other",)"
    R"("curve":[[0,1],[2,3]]})";

const char* kOther =
    R"({"type":"GameObject","name":"Other","components":[{"type":"Mover","speed":4,"target":null,"head":null,)"
    R"("buddy":null,"table":null,"spawn":null,"onHit":[],"crew":[]}]})";

// Replaces the first occurrence only. The text must contain what: otherwise find returns npos and
// std::string::replace throws std::out_of_range.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

class FieldKindsTest : public AssetFixture {};

TEST_F(FieldKindsTest, EveryKindRoundTripsThroughATemplateAndADataAsset) {
    const std::string rig = Replace(kRig, "%ALL%", kAllKinds);
    // The files are written before the first Load because the rig refers to both the table and the
    // other template.
    Write("templates/rig.json", rig);
    Write("templates/other.json", kOther);
    Write("tables/t.json", kTable);

    GameObject* loaded = Assets::Load<GameObject>("templates/rig");
    // A whole-text comparison also catches a field that is missing, added or out of order, which
    // checks of single values would let through.
    EXPECT_EQ(engine::ObjectTemplate::Write(*loaded), rig);
    EXPECT_EQ(Assets::Write(*Assets::Load<Table>("tables/t")), kTable);
    EXPECT_EQ(Assets::Write(*Assets::Load<Table>("tables/t")), kTable) << "a second load is the same object";

    // The text is not merely echoed: the values landed where they belong.
    const AllKinds& all = loaded->GetComponent<Holder>()->all;
    EXPECT_EQ(all.e, Kind::Biker);
    EXPECT_EQ(all.i64, INT64_MIN);
    EXPECT_EQ(all.u64, UINT64_MAX);
    EXPECT_FLOAT_EQ(all.byKind.at(Kind::Bandit), 0.5f);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(all.fixed[2]));
    ASSERT_EQ(all.curve.length(), 2);
    EXPECT_TRUE(std::isinf(all.curve[1].outTangent));
    ASSERT_EQ(all.commands.size(), 2u);
    auto* wave = dynamic_cast<SpawnWave*>(all.commands[1].get());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->kinds, (std::vector<Kind>{Kind::Bandit, Kind::Biker}));
    // typeid asks for exactly Command; a dynamic_cast would also accept a class derived from it.
    EXPECT_EQ(typeid(*all.shared), typeid(Command));

    auto* rootMover = loaded->GetComponent<Mover>();
    auto* body = loaded->transform()->Find("Body")->gameObject();
    auto* mover = body->GetComponent<Mover>();
    EXPECT_FALSE(mover->enabled());
    EXPECT_EQ(mover->buddy.get(), rootMover);
    EXPECT_EQ(mover->target.get(), loaded->transform()->Find("Body/Head"));
    EXPECT_EQ(mover->table.get(), Assets::Load<Table>("tables/t"));
    EXPECT_EQ(mover->spawn.get(), Assets::Load<GameObject>("templates/other"));
    // Index 2 shows that the null at index 1 was kept as an entry and not dropped.
    EXPECT_EQ(mover->crew[2].get(), mover);
    // The file holds a GameObject, but asking for a Mover yields the component on it, which is
    // what the enemy field refers to.
    EXPECT_EQ(Assets::Load<Table>("tables/t")->enemy.get(), Assets::Load<Mover>("templates/other"));
    EXPECT_EQ(body->transform()->localScale(), engine::Vector3(2, 2, 2));
    EXPECT_EQ(loaded->layer(), 9);
}

TEST_F(FieldKindsTest, HandWrittenFormsReadAsTheirValues) {
    AllKinds all;
    // Each value uses a form the writer does not produce: an enum by name, a rotation as three
    // angles in degrees and a colour as hex. In "#FF8000" the green part is 0x80, that is 128,
    // hence 128/255 below.
    Json::Read(R"({"e":"Bandit","byKind":{"Biker":1},"q":[0,90,0],"c":"#FF8000","curve":[[0,0]]})", all);
    EXPECT_EQ(all.e, Kind::Bandit);
    EXPECT_EQ(all.byKind.count(Kind::Biker), 1u);
    EXPECT_NEAR(engine::EulerAngles(all.q).y, 90.0f, 1e-3f);
    EXPECT_EQ(all.c, engine::Color(1, 128.0f / 255.0f, 0, 1));
    // Written back in the stored forms: numbers for enums, [x, y, z, w] for rotations.
    const std::string text = Json::Write(all);
    EXPECT_NE(text.find(R"("e":1,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("byKind":{"7":1})"), std::string::npos) << text;
}

// The save's stored texts are compared with golden strings elsewhere; these are their forms.
TEST(JsonTest, WritesCompactTextInDeclarationOrder) {
    // 0.3f is not exactly 0.3; the writer gives the shortest digits that lead back to the same
    // float, not its long decimal expansion.
    EXPECT_EQ(Json::Write(Step{0.3f, "a"}), R"({"delay":0.3,"name":"a"})");
    EXPECT_EQ(Json::Write(std::vector<int>{0, 8}), "[0,8]");
    EXPECT_EQ(Json::Write(Kind::Biker), "7");
    EXPECT_EQ(Json::Write(static_cast<Kind>(777)), "777");
    // Negative zero loses its sign in the text, which is why the round trip over random bits
    // leaves zero out.
    EXPECT_EQ(Json::Write(std::vector<float>{1.0f, -0.0f, 100000000.0f, 1.5e-10f}), "[1,0,1e+08,1.5e-10]");
    EXPECT_EQ(Json::Write(std::string("tab\there \x01")), R"("tab\there \u0001")");
}

TEST(JsonTest, ReadingIgnoresUnknownMembersUnlessStrictAndKeepsMissingFields) {
    // Both fields start with values that differ from the defaults, so a reset of the one missing
    // from the text would show.
    Step step{5, "keep"};
    Json::Read(R"({"delay":2,"extra":[1,2]})", step);
    EXPECT_EQ(step.delay, 2);
    EXPECT_EQ(step.name, "keep");
    try {
        // The second option makes the read strict, and the first is the name that the message
        // starts with.
        Json::Read(R"({"delay":2,"extra":1})", step, {"save", true});
        FAIL() << "strict read accepted an unknown member";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "save: extra: unknown field");
    }
    Kind kind = Kind::None;
    Json::Read("5", kind);  // a number that names no value reads back as that number
    EXPECT_EQ(static_cast<int>(kind), 5);
}

TEST(JsonTest, MalformedTextAndWrongKindsThrowNamingThePlace) {
    std::vector<Step> steps;
    // A null message means that only the leading "m_Value: " is checked, for texts whose exact
    // wording is not pinned down.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"([{"delay":"soon"}])", "m_Value: [0].delay: expected a number, got \"soon\""},
        {R"([{"delay":1,"delay":2}])", "m_Value: [0]: duplicate key \"delay\""},
        {R"({"delay":1})", "m_Value: expected a list, got {\"delay\":1}"},
        {R"([{"delay":1e999}])", nullptr},
        {R"([{"delay":1)", nullptr},
    };
    for (const Case& c : cases) {
        try {
            // The list is reused between cases without clearing; that does no harm because each
            // read is expected to throw and its contents are never looked at.
            Json::Read(c.text, steps, {"m_Value", false});
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const engine::Exception& e) {
            if (c.message)
                EXPECT_STREQ(e.what(), c.message);
            else
                EXPECT_EQ(std::string(e.what()).rfind("m_Value: ", 0), 0u) << e.what();
        }
    }
}

TEST(JsonTest, EveryFloatAndDoubleReadsBackToTheSameBits) {
    // A fixed seed gives the same sequence in every run, so a failure can be repeated.
    std::mt19937_64 random(42);
    for (int i = 0; i < 50000; ++i) {
        // The generator yields 64 bits and the cast keeps the lower 32. Random bits reach all
        // exponents, tiny subnormal values included, where random decimal numbers would cluster in
        // a narrow range.
        const auto bits = static_cast<uint32_t>(random());
        const float f = std::bit_cast<float>(bits);
        if (!std::isfinite(f) || f == 0) continue;
        float back = 0;
        Json::Read(Json::Write(f), back);
        // Compares bits, so that a result off by the last digit fails; the text is shown to tell
        // which number it was.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), bits) << Json::Write(f);
    }
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        const double d = std::bit_cast<double>(bits);
        if (!std::isfinite(d) || d == 0) continue;
        double back = 0;
        Json::Read(Json::Write(d), back);
        ASSERT_EQ(std::bit_cast<uint64_t>(back), bits) << Json::Write(d);
    }
}

}  // namespace
}  // namespace assets_test
