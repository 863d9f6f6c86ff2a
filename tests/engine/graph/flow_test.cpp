/*
 * Checks the named parameters of a flow: an unknown name or a wrong type reads as that type's
 * default instead of failing, and a copy keeps its own set.
 */
#include "engine/graph/flow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FlowTest, ReadsGiveTheDefaultForMissingNamesAndOtherTypes) {
    engine::Flow flow;
    EXPECT_EQ(flow.ReadParameter<int>("n"), 0);
    flow.WriteParameter("n", 3);
    // The literal is stored so that it reads back as a std::string.
    flow.WriteParameter("name", "hero");
    EXPECT_EQ(flow.ReadParameter<int>("n"), 3);
    EXPECT_EQ(flow.ReadParameter<float>("n"), 0.0f);  // an int is not a float
    EXPECT_EQ(flow.ReadParameter<std::string>("name"), "hero");
    EXPECT_EQ(flow.ReadParameter<int*>("name"), nullptr);
    flow.WriteParameter("n", 2.5f);  // a write may change the type
    EXPECT_EQ(flow.ReadParameter<int>("n"), 0);
    EXPECT_EQ(flow.ReadParameter<float>("n"), 2.5f);
}

TEST(FlowTest, CopyIsIndependentOfTheOriginal) {
    engine::Flow flow;
    flow.WriteParameter("n", 1);
    // Taken while n is 1; neither the later 2 nor the copy's "extra" may cross over.
    engine::Flow kept = flow.Copy();
    flow.WriteParameter("n", 2);
    kept.WriteParameter("extra", true);
    EXPECT_EQ(kept.ReadParameter<int>("n"), 1);
    EXPECT_FALSE(flow.HasParameter("extra"));
    EXPECT_EQ(flow.ReadParameter<int>("n"), 2);
}

}  // namespace
