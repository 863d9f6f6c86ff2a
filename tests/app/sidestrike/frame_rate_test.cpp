#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sidestrike/options.h"

namespace sidestrike {
namespace {

bool Parse(std::vector<std::string> args, Options& out, std::string& error) {
    args.insert(args.begin(), "sidestrike");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), out, error);
}

TEST(FrameRateOptionTest, TheFixedClockRateIsReadAndBadRatesAreRefusedByName) {
    Options defaults;
    std::string error;
    ASSERT_TRUE(Parse({}, defaults, error)) << error;
    EXPECT_EQ(defaults.fps, 60);
    EXPECT_FALSE(defaults.fpsSet);

    for (const char* good : {"10", "25", "29.97", "240"}) {
        Options o;
        ASSERT_TRUE(Parse({"--fps", good}, o, error)) << good << ": " << error;
        EXPECT_DOUBLE_EQ(o.fps, std::stod(good));
        EXPECT_TRUE(o.fpsSet);
    }
    for (const char* bad : {"9.99", "241", "0", "-30", "thirty", "25fps", "", "nan", "inf"}) {
        Options o;
        std::string e;
        EXPECT_FALSE(Parse({"--fps", bad}, o, e)) << bad;
        EXPECT_EQ(e.rfind("--fps:", 0), 0u) << e;
    }
    Options o;
    std::string e;
    EXPECT_FALSE(Parse({"--fps"}, o, e));
    EXPECT_NE(e.find("--fps"), std::string::npos) << e;
}

}  // namespace
}  // namespace sidestrike
