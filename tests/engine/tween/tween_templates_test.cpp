/*
 * Checks that tween components described as JSON load, write back and animate. The first test
 * compares the written text with the source character for character. The others load a template,
 * instantiate it, step some frames of 1/60 s and look at the components that the data names.
 * References in the data start with # for the object itself or #Name for a child, with an optional
 * component type after a colon. A kind that finds nothing to animate logs a line containing
 * "cannot animate", so the absence of that line is checked too.
 */
#include <gtest/gtest.h>

#include "engine/assets/instantiate.h"
#include "engine/assets/object_template.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_animation_group.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/assets/asset_fixture.h"

namespace {

using engine::Assets;
using engine::GameObject;
using engine::TweenAnimation;
using engine::Vector2;

// Every field and event of both components, in the writer's canonical form.
const char* kPulse =
    R"({"type":"GameObject","name":"Pulse","components":[)"
    R"({"type":"TweenAnimation","animationType":5,"target":"#Body","id":"pulse","duration":0.4,"delay":0.1,)"
    R"("easeType":27,"useEaseCurve":true,"easeCurve":[[0,0],[1,1,2,0]],"loops":-1,"loopType":1,"updateType":1,)"
    R"("isIndependentUpdate":true,"isFrom":true,"isRelative":true,"isSpeedBased":true,"autoPlay":false,)"
    R"("autoKill":true,"endValueFloat":0.5,"endValueV3":[1.5,1.5,1],"endValueColor":[1,0,0,1],"rotateMode":1,)"
    R"("vibrato":5,"elasticity":0.5,"randomness":45,"snapping":true,"fadeOut":false,)"
    R"("onStart":[{"target":"#Body","method":"SetActive","arg":true}],"onPlay":[],"onUpdate":[],)"
    R"("onStepComplete":[{"target":"#Body:TweenAnimation","method":"Restart"}],)"
    R"("onComplete":[{"target":"#:TweenAnimationGroup","method":"Complete","arg":false}]},)"
    R"({"type":"TweenAnimationGroup","animations":["#:TweenAnimation","#Body:TweenAnimation"],"autoPlay":true,)"
    R"("loops":2,"loopType":2,"updateType":2,"isIndependentUpdate":true,)"
    R"("onComplete":[{"target":"#Body:TweenAnimation","method":"PlayBackwards"}],"onRewound":[]}],)"
    R"("children":[{"name":"Body","components":[)"
    R"({"type":"TweenAnimation","enabled":false,"animationType":1,"target":null,"id":"","duration":1,"delay":0,)"
    R"("easeType":6,"useEaseCurve":false,"easeCurve":[],"loops":1,"loopType":0,"updateType":0,)"
    R"("isIndependentUpdate":false,"isFrom":false,"isRelative":false,"isSpeedBased":false,"autoPlay":true,)"
    R"("autoKill":false,"endValueFloat":0,"endValueV3":[0,0,0],"endValueColor":[1,1,1,1],"rotateMode":0,)"
    R"("vibrato":10,"elasticity":1,"randomness":90,"snapping":false,"fadeOut":true,"onStart":[],"onPlay":[],)"
    R"("onUpdate":[],"onStepComplete":[],"onComplete":[]}]}]})";

// Adds nothing to the asset fixture. It gives these tests a suite name of their own.
class TweenTemplatesTest : public assets_test::AssetFixture {};

TEST_F(TweenTemplatesTest, EveryFieldAndEventLoadsAndWritesBackTheSameText) {
    // The file is written with its extension and loaded without it.
    Write("templates/pulse.json", kPulse);
    GameObject* pulse = Assets::Load<GameObject>("templates/pulse");
    // The comparison is on text, so the order of the fields, the spelling of numbers and the empty
    // event lists all count. A field added to either component has to be added to kPulse as well,
    // in the writer's order.
    EXPECT_EQ(engine::ObjectTemplate::Write(*pulse), kPulse);
    auto* a = pulse->GetComponent<TweenAnimation>();
    // The data stores enums as numbers: 5 must read as Scale, 27 as OutBack and the group's 2 as
    // Incremental. Renumbering an enum would change the meaning of saved files, and these checks
    // would show it.
    EXPECT_EQ(a->animationType, TweenAnimation::AnimationType::Scale);
    EXPECT_EQ(a->easeType, engine::Ease::OutBack);
    // "#Body" is resolved to the child object of that name within the same template.
    EXPECT_EQ(a->target.get(), pulse->transform()->Find("Body")->gameObject());
    auto* group = pulse->GetComponent<engine::TweenAnimationGroup>();
    ASSERT_EQ(group->animations.size(), 2u);
    // "#:TweenAnimation" has no name before the colon, so it means the component on the object
    // itself.
    EXPECT_EQ(group->animations[0].get(), a);
    EXPECT_EQ(group->loopType, engine::LoopType::Incremental);
}

// Each UI kind on the component its target names (or the object's first that the kind animates).
const char* kToast = R"({"type": "GameObject", "name": "Toast",
  "components": [
    {"type": "RectTransform", "sizeDelta": [300, 100]},
    {"type": "CanvasGroup"},
    {"type": "Image"},
    {"type": "TweenAnimation", "animationType": "Fade", "endValueFloat": 0, "duration": 0.5, "easeType": "Linear",
     "onComplete": [{"target": "#Done", "method": "SetActive", "arg": true}]},
    {"type": "TweenAnimation", "animationType": "AnchoredPosition", "endValueV3": [100, 50, 0], "duration": 0.5,
     "easeType": "Linear"},
    {"type": "TweenAnimation", "animationType": "SizeDelta", "target": "#Bar:RectTransform",
     "endValueV3": [400, 20, 0], "duration": 0.5, "easeType": "Linear"},
    {"type": "TweenAnimation", "animationType": "FillAmount", "target": "#Bar", "endValueFloat": 0.25,
     "duration": 0.5, "easeType": "Linear"},
    {"type": "TweenAnimation", "animationType": "Color", "target": "#Bar:Image", "endValueColor": [1, 0, 0, 1],
     "duration": 0.5, "easeType": "Linear"}],
  "children": [
    {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
    {"name": "Done", "active": false}]})";

TEST_F(TweenTemplatesTest, UIKindsAnimateTheComponentsTheDataNames) {
    Write("templates/toast.json", kToast);
    // The copy is what gets animated. Its references must lead to its own Bar and Done, because
    // those are the objects inspected below.
    GameObject* toast = engine::Instantiate(Assets::Load<GameObject>("templates/toast"));
    auto* group = toast->GetComponent<engine::CanvasGroup>();
    GameObject* bar = toast->transform()->Find("Bar")->gameObject();
    GameObject* done = toast->transform()->Find("Done")->gameObject();
    // Half of the 0.5 s, so the linear fade from 1 to 0 stands at 0.5 and the completion event has
    // not yet switched Done on.
    Step(15);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_FALSE(done->activeSelf());
    // 35 frames in all, past the 30 that every animation here needs.
    Step(20);
    EXPECT_EQ(group->alpha(), 0);
    // The fade names no target, and the object carries both a CanvasGroup and an Image. An image
    // still white shows that only one of them was faded.
    EXPECT_EQ(toast->GetComponent<engine::Image>()->color(), engine::Color::white)
        << "the fade took the canvas group, the first of the object's components it animates";
    // Kinds with two components take x and y from endValueV3 and ignore its z.
    EXPECT_EQ(toast->GetComponent<engine::RectTransform>()->anchoredPosition(), Vector2(100, 50));
    EXPECT_EQ(bar->GetComponent<engine::RectTransform>()->sizeDelta(), Vector2(400, 20));
    // The target here is the object Bar, not a component, so the animation had to find the Image
    // on it. The colour animation names the Image directly, and both work on the same component.
    EXPECT_EQ(bar->GetComponent<engine::Image>()->fillAmount(), 0.25f);
    EXPECT_EQ(bar->GetComponent<engine::Image>()->color(), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(done->activeSelf()) << "onComplete from data";
    // All five animations found something to animate.
    EXPECT_FALSE(engine::Log::Contains("cannot animate"));
}

// The render kinds: a camera's field of view, a sprite's fade and colour.
const char* kShot = R"({"type": "GameObject", "name": "Shot",
  "components": [
    {"type": "Camera"},
    {"type": "TweenAnimation", "animationType": "FieldOfView", "endValueFloat": 30, "duration": 0.25,
     "easeType": "Linear"},
    {"type": "TweenAnimation", "animationType": "Fade", "target": "#Flash", "endValueFloat": 0, "duration": 0.25,
     "easeType": "Linear"},
    {"type": "TweenAnimation", "animationType": "Color", "target": "#Tint:SpriteRenderer",
     "endValueColor": [0, 0, 1, 1], "duration": 0.25, "easeType": "Linear"}],
  "children": [{"name": "Flash", "components": [{"type": "SpriteRenderer"}]},
               {"name": "Tint", "components": [{"type": "SpriteRenderer"}]}]})";

TEST_F(TweenTemplatesTest, RenderKindsAnimateCamerasAndSprites) {
    Write("templates/shot.json", kShot);
    GameObject* shot = engine::Instantiate(Assets::Load<GameObject>("templates/shot"));
    // 20 frames cover the 0.25 s of each animation, which is 15 frames.
    Step(20);
    EXPECT_EQ(shot->GetComponent<engine::Camera>()->fieldOfView(), 30);
    // Finds the child by name and reads its sprite colour. It expects both the child and the
    // renderer to exist.
    auto sprite = [&](const char* name) {
        return shot->transform()->Find(name)->gameObject()->GetComponent<engine::SpriteRenderer>()->color();
    };
    // The fade changes alpha alone, so the sprite keeps its white.
    EXPECT_EQ(sprite("Flash"), engine::Color(1, 1, 1, 0));
    // The colour kind replaces all four channels with the end value.
    EXPECT_EQ(sprite("Tint"), engine::Color(0, 0, 1, 1));
    EXPECT_FALSE(engine::Log::Contains("cannot animate"));
}

}  // namespace
