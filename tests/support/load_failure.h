#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"

// Loading the asset at `path` (no extension) fails with a message that names its file and `names`.
template <class T>
void ExpectLoadFailure(const std::string& path, const std::string& names) {
    try {
        engine::Assets::Load<T>(path);
        ADD_FAILURE() << path << " loaded";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(names), std::string::npos) << e.what();
    }
}
