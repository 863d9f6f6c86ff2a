/*
 * Feeds `--now` values to the option parser and checks the stored Unix time for good ones, and the
 * whole error text and the unset flag for bad ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sidestrike/options.h"
#include "tests/app/sidestrike/parse_args.h"

namespace sidestrike {
namespace {

TEST(NowOptionTest, TheCalendarStartIsReadAsUtcAndMalformedTimesAreRefusedByName) {
    Options options;
    std::string error;
    ASSERT_TRUE(ParseArgs({"--now", "2027-01-08 09:30:00"}, options, error)) << error;
    EXPECT_TRUE(options.nowSet);
    EXPECT_EQ(options.now, 1799400600);  // a Friday
    // The last second of a leap day: one more gives 1709251200, midnight UTC on 1 March 2024.
    ASSERT_TRUE(ParseArgs({"--now", "2024-02-29 23:59:59"}, options, error)) << error;
    EXPECT_EQ(options.now, 1709251199);

    // 2027 has no 29 February, and the last text is 19 characters long like the real format, so
    // its length alone cannot refuse it.
    for (const char* bad : {"2027-01-08", "2027-01-08 09:30", "2027-13-01 00:00:00", "2027-02-29 00:00:00",
                            "2027-01-08 24:00:00", "2027-01-08 09:30:00x", "yesterday at noon!!"}) {
        Options rejected;
        EXPECT_FALSE(ParseArgs({"--now", bad}, rejected, error)) << bad;
        EXPECT_EQ(error, std::string("--now: expected \"YYYY-MM-DD HH:MM:SS\", got ") + bad);
        EXPECT_FALSE(rejected.nowSet);
    }
}

}  // namespace
}  // namespace sidestrike
