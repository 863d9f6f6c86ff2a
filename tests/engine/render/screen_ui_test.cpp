/*
 * Checks that resolution and safe area set through Screen can be read back at once through
 * UIScreen.
 */
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/ui/ui_screen.h"
#include "tests/support/app_fixture.h"

namespace {

class ScreenUiTest : public AppFixture {};

TEST_F(ScreenUiTest, TheUiLaysOutForTheScreenTheFrontEndSets) {
    engine::Screen::SetResolution(540, 960);
    EXPECT_EQ(engine::UIScreen::width(), 540);
    EXPECT_EQ(engine::UIScreen::height(), 960);
    engine::Screen::SetSafeArea(engine::Rect(0, 40, 540, 880));
    EXPECT_FLOAT_EQ(engine::UIScreen::safeArea().height, 880);
    engine::Screen::ClearSafeArea();
    // With no safe area set, the full screen height of 960 applies.
    EXPECT_FLOAT_EQ(engine::UIScreen::safeArea().height, 960);
}

}  // namespace
