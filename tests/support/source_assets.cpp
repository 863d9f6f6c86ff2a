#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/assets.h"

namespace {

// The test program lives in the build tree: the assets it reads are the source tree's. Set when
// the tests start, not during static initialisation, where the asset database would be made
// before the object slots it outlives.
class SourceAssets : public ::testing::Environment {
public:
    void SetUp() override {
        engine::Assets::SetFallbackRoot(std::filesystem::path(SIDESTRIKE_SOURCE_DIR) / "assets");
    }
};

::testing::Environment* const sourceAssets = ::testing::AddGlobalTestEnvironment(new SourceAssets);

}  // namespace
