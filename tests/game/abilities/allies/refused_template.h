#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exception.h"
#include "engine/core/game_object.h"

// The object template at `path` is refused at load, with a message naming its file and `field`.
inline void ExpectTemplateRefused(const std::string& path, const std::string& field) {
    try {
        engine::Assets::Load<engine::GameObject>(path);
        ADD_FAILURE() << path << " loaded";
    } catch (const engine::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(path + ".json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
}
