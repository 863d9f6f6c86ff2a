/*
 * Checks that the log keeps messages below its threshold and can be searched by text and level.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

TEST(LogTest, SinkRecordsEveryLevelEvenBelowTheThreshold) {
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Log::SetThreshold(engine::LogLevel::Error);
    engine::Log::Info("Loading: load menu");
    engine::Log::Error("Runtime: broken");
    EXPECT_TRUE(engine::Log::Contains("Loading: load menu"));
    EXPECT_FALSE(engine::Log::Contains("Loading: load menu", engine::LogLevel::Warning));
    EXPECT_TRUE(engine::Log::Contains("broken", engine::LogLevel::Error));
    // The threshold is shared static state, so it is set to Info again for later tests.
    engine::Log::SetThreshold(engine::LogLevel::Info);
}
