/*
 * Checks the two progress widgets, a bar with a filling and a filled look and a ring with a locked
 * and an unlocked one. The fixture wires a complete bar on an inactive object and keeps pointers
 * to the canvas groups and effects, through which the tests see what is visible. SetProgress acts
 * at once, while FillProgress is followed over frames up to its callback. The ring is small enough
 * to be built inside its own test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/linear_progress.h"
#include "game/ui/widgets/radial_progress.h"
#include "tests/support/app_fixture.h"

namespace {

using Orvik::UI::LinearProgress;
using Orvik::UI::RadialProgress;

// A bar with both looks, their percentage texts and both effects.
class ProgressWidgetTest : public AppFixture {
protected:
    ProgressWidgetTest() {
        engine::GameObject* go = MakeObject("bar");
        // Kept inactive until every field is set, so that the bar never runs half wired.
        go->SetActive(false);
        // Must come before the Look calls, which attach their objects to bar->transform().
        bar = go->AddComponent<LinearProgress>();
        bar->_fillingProgress = Look("Filling", filling);
        bar->_filledProgress = Look("Filled", filled);
        bar->_fillingPercentageText =
            MakeObject("FillingText", go->transform())->AddComponent<engine::Text>();
        bar->_filledPercentageText = MakeObject("FilledText", go->transform())->AddComponent<engine::Text>();
        fillFx = MakeObject("FillFx", go->transform())->AddComponent<engine::ParticleSystem>();
        completionFx = MakeObject("CompletionFx", go->transform())->AddComponent<engine::ParticleSystem>();
        // Starts switched off, so that finding it active later means the bar has played it.
        completionFx->gameObject()->SetActive(false);
        bar->_fillingFillFx = fillFx;
        bar->_filledCompletionFx = completionFx;
        go->SetActive(true);
    }

    // Builds one look as a child of the bar. The image is returned for the bar's field, and the
    // canvas group goes out through the reference, since its alpha tells the tests whether the
    // look is visible.
    engine::Image* Look(const std::string& name, engine::CanvasGroup*& group) {
        engine::GameObject* look = MakeObject(name, bar->transform());
        group = look->AddComponent<engine::CanvasGroup>();
        return look->AddComponent<engine::Image>();
    }

    std::string Shown() const { return bar->_fillingPercentageText->text(); }

    LinearProgress* bar = nullptr;
    engine::CanvasGroup* filling = nullptr;
    engine::CanvasGroup* filled = nullptr;
    engine::ParticleSystem* fillFx = nullptr;
    engine::ParticleSystem* completionFx = nullptr;
};

TEST_F(ProgressWidgetTest, SetProgressShowsTheFloorPercentAndTheLookOfAFullOrPartBar) {
    struct Case {
        float progress;
        const char* shown;
        LinearProgress::State state;
    };
    // 0.999 gives 99.9, shown as 99% and still filling: rounding up would announce a full bar too
    // early. 0.29f is stored slightly below 0.29, so its exact product with 100 would floor to 28,
    // while a float product rounds to 29. The part values after the full one also show that a
    // filled bar can go back.
    for (const Case& c :
         {Case{0.999f, "99%", LinearProgress::State::Filling}, Case{1, "100%", LinearProgress::State::Filled},
          Case{0.29f, "29%", LinearProgress::State::Filling},
          Case{0, "0%", LinearProgress::State::Filling}}) {
        bar->SetProgress(c.progress);
        EXPECT_EQ(Shown(), c.shown) << c.progress;
        // Both texts get the same percentage whichever look is visible, so a change of look never
        // uncovers an old number.
        EXPECT_EQ(bar->_filledPercentageText->text(), c.shown) << c.progress;
        EXPECT_EQ(bar->_state, c.state) << c.progress;
        const bool full = c.state == LinearProgress::State::Filled;
        EXPECT_FLOAT_EQ(filling->alpha(), full ? 0 : 1) << c.progress;
        EXPECT_FLOAT_EQ(filled->alpha(), full ? 1 : 0) << c.progress;
    }
    bar->SetState(LinearProgress::State::None);
    EXPECT_EQ(bar->_state, LinearProgress::State::None);
    EXPECT_FLOAT_EQ(filled->alpha(), 0);
}

TEST_F(ProgressWidgetTest, AFillThatReachesOneCrossFadesAndPlaysTheCompletionBeforeItCallsBack) {
    struct Case {
        float from, to;
        bool completes;
    };
    // Just the fill that ends exactly at 1 completes. 0.8 stops short, and 2.5 overshoots: its
    // text stays at 100%, but there is no cross-fade and no completion effect.
    for (const Case& c : {Case{0.5f, 1, true}, Case{0.5f, 0.8f, false}, Case{0.2f, 2.5f, false}}) {
        // The completing case leaves the effect active, so it is switched off before each round.
        completionFx->gameObject()->SetActive(false);
        bool called = false, fxBeforeCall = false;
        bar->FillProgress(c.from, c.to, [&] {
            called = true;
            // Taken inside the callback, because looking afterwards could not tell whether the
            // effect began before or after the call.
            fxBeforeCall = completionFx->gameObject()->activeSelf();
        });
        // Three frames in, the fill effect is running and the callback is still due; 60 more
        // frames, one second, are enough for fill and cross-fade.
        Step(3);
        EXPECT_TRUE(fillFx->gameObject()->activeSelf());
        EXPECT_FALSE(called);
        Step(60);
        EXPECT_TRUE(called) << c.to;
        EXPECT_EQ(fxBeforeCall, c.completes) << c.to;
        EXPECT_FLOAT_EQ(filled->alpha(), c.completes ? 1 : 0) << c.to;
        EXPECT_FLOAT_EQ(filling->alpha(), c.completes ? 0 : 1) << c.to;
        EXPECT_EQ(Shown(), c.to >= 1 ? "100%" : "80%") << c.to;
        // The animated fill leaves the stored look alone.
        EXPECT_EQ(bar->_state, LinearProgress::State::Filling) << c.to;
    }
    // From a full bar the callback comes at once, with no tween.
    bool called = false;
    bar->FillProgress(1, 1.5f, [&] { called = true; });
    // Checked without a step in between, so the call must come from within FillProgress itself.
    EXPECT_TRUE(called);
}

TEST_F(ProgressWidgetTest, ARingFillsBothImagesAndShowsOneLook) {
    engine::GameObject* go = MakeObject("ring");
    auto* ring = go->AddComponent<RadialProgress>();
    ring->_progress = MakeObject("p", go->transform())->AddComponent<engine::Image>();
    ring->_lockedProgress = MakeObject("lp", go->transform())->AddComponent<engine::Image>();
    ring->_lockedState = MakeObject("locked", go->transform());
    ring->_unlockedState = MakeObject("unlocked", go->transform());
    // One call fills both images, so the ring shows the same progress whether it is locked or not.
    ring->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(ring->GetProgress(), 0.4f);
    EXPECT_FLOAT_EQ(ring->_lockedProgress->fillAmount(), 0.4f);
    // The ring's looks are whole objects switched on and off, not faded; after each SetState
    // exactly one of the two is active.
    ring->SetState(RadialProgress::State::Locked);
    EXPECT_TRUE(ring->_lockedState->activeSelf());
    EXPECT_FALSE(ring->_unlockedState->activeSelf());
    ring->SetState(RadialProgress::State::Unlocked);
    EXPECT_FALSE(ring->_lockedState->activeSelf());
    EXPECT_TRUE(ring->_unlockedState->activeSelf());
}

}  // namespace
