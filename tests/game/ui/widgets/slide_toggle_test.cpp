/*
 * Runs two slide toggles side by side and checks the knob's end positions, the time a switch takes
 * and the state it leaves behind. Make assembles a switch on an inactive object, Switching starts
 * the slide, and stepping frames carries it on until the switching flag drops.
 */
#include "game/ui/widgets/slide_toggle.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/app_fixture.h"

namespace {

class SlideToggleTest : public AppFixture {
protected:
    // A 200-wide switch with a 80-wide knob, off.
    SlideToggle* Make(float speed) {
        engine::GameObject* go = MakeObject("switch");
        // Inactive until sizes, icons and speed are set, since the knob's end positions are
        // derived from them.
        go->SetActive(false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({200, 80});
        auto* toggle = go->AddComponent<SlideToggle>();
        toggle->toggle = rect;
        toggle->toggleBgImage = go->AddComponent<engine::Image>();
        engine::GameObject* knob = MakeObject("knob", go->transform());
        knob->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 80});
        toggle->handle = knob;
        toggle->handleOffset = 10;
        toggle->onIcon = MakeObject("on", go->transform())->AddComponent<engine::CanvasGroup>();
        toggle->offIcon = MakeObject("off", go->transform())->AddComponent<engine::CanvasGroup>();
        toggle->speed = speed;
        go->SetActive(true);
        return toggle;
    }
};

TEST_F(SlideToggleTest, ASwitchTakesAQuarterOfItsSpeedsReciprocalEvenBesideAnother) {
    // speed 1.5: 1 / (4 × 1.5) s = 10 frames at 60 per second.
    SlideToggle* a = Make(1.5f);
    SlideToggle* b = Make(1.5f);
    Step();
    // Half the switch, 100, less half the knob, 40, less the offset, 10, gives 50 for on; off is
    // the mirror image, -50.
    EXPECT_FLOAT_EQ(a->onPosX, 100 - 40 - 10);
    EXPECT_FLOAT_EQ(a->handleTransform->transform()->localPosition().x, -50);
    EXPECT_FALSE(a->onIcon->gameObject()->activeSelf());
    std::vector<bool> raised;
    auto sub = a->onValueChanged.Subscribe([&](bool on) { raised.push_back(on); });
    a->Switching();
    // Both slide during the same frames. If they shared one progress value, it would advance twice
    // per frame and end after about 5 frames, which the lower bound of 10 catches.
    b->Switching();
    int frames = 0;
    // The cap of 100 makes a switch that never ends fail the checks below instead of hanging the
    // run.
    while (a->switching && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);  // the progress must pass 1, which may take the frame after it reaches it
    EXPECT_FALSE(b->switching);
    EXPECT_TRUE(a->isOn);
    EXPECT_TRUE(b->isOn);
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(a->handleTransform->transform()->localPosition().x, 50);
    EXPECT_FLOAT_EQ(a->onIcon->alpha(), 1);
    EXPECT_FLOAT_EQ(a->offIcon->alpha(), 0);
    EXPECT_EQ(a->toggleBgImage->color(), a->onColorBg);
    // The progress is back at zero, ready for the next switch to start from the beginning.
    EXPECT_FLOAT_EQ(a->t, 0);
}

}  // namespace
