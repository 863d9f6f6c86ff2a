/*
 * Tests that UI hierarchies written as JSON load with the right values, write back unchanged, can
 * be copied and respond to touches. A test writes its JSON through the asset fixture and loads it
 * by its path without the extension; what Load returns is the template, and Instantiate makes the
 * live copy that is tapped and stepped. References inside the data start with '#', followed by a
 * path below the root and, after a colon, a component type, so "#:ToggleGroup" is a component of
 * the root and "#Panel" is an object. The expected positions are worked out from the anchors and
 * sizes in the data, so the two must change together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets/instantiate.h"
#include "engine/assets/object_template.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/assets/asset_fixture.h"

namespace {

using engine::Assets;
using engine::GameObject;
using engine::Vector2;

// Every UI component with values other than its defaults, in the writer's canonical form.
const char* kScreen =
    R"({"type":"GameObject","name":"Screen","components":[)"
    R"({"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"pivot":[0.5,0.5],"anchoredPosition":[0,0],)"
    R"("sizeDelta":[0,0]},)"
    R"({"type":"Canvas","renderMode":2,"overrideSorting":true,"sortingOrder":5,"worldCamera":null,)"
    R"("planeDistance":50},)"
    R"({"type":"CanvasScaler","uiScaleMode":1,"scaleFactor":2,"referenceResolution":[1080,1920],)"
    R"("screenMatchMode":2,"matchWidthOrHeight":0.5},)"
    R"({"type":"GraphicRaycaster","enabled":false},)"
    R"({"type":"CanvasGroup","alpha":0.75,"interactable":false,"blocksRaycasts":false,"ignoreParentGroups":true},)"
    R"({"type":"ToggleGroup","allowSwitchOff":true}],)"
    R"("children":[{"name":"Panel","components":[)"
    R"({"type":"Transform","localPosition":[0,0,-5],"localRotation":[0,0,0,1],"localScale":[2,2,1]},)"
    R"({"type":"RectTransform","anchorMin":[0.1,0.2],"anchorMax":[0.9,0.8],"pivot":[0,1],)"
    R"("anchoredPosition":[10,-20],"sizeDelta":[-40,-40]},)"
    R"({"type":"Image","color":[1,0.5,0.25,1],"raycastTarget":false,"sprite":"panel_bg","imageType":3,"fillMethod":2,)"
    R"("fillAmount":0.25,"fillClockwise":false,"fillOrigin":1,"preserveAspect":true},)"
    R"({"type":"Mask","showMaskGraphic":false},)"
    R"({"type":"VerticalLayoutGroup","padding":{"left":1,"right":2,"top":3,"bottom":4},"childAlignment":4,)"
    R"("spacing":8,"childForceExpandWidth":false,"childForceExpandHeight":true,"childControlWidth":false,)"
    R"("childControlHeight":true,"reverseArrangement":true},)"
    R"({"type":"ContentSizeFitter","horizontalFit":1,"verticalFit":2}],)"
    R"("children":[{"name":"Title","components":[)"
    R"({"type":"Text","color":[0,0,0,1],"raycastTarget":true,"text":"Say \"hi\"","fontSize":48,"alignment":1,)"
    R"("enableVertexGradient":true,"colorGradient":{"topLeft":[1,0,0,1],"topRight":[0,1,0,1],)"
    R"("bottomLeft":[0,0,1,1],"bottomRight":[1,1,1,0.5]}},)"
    R"({"type":"LayoutElement","ignoreLayout":false,"minWidth":10,"minHeight":-1,"preferredWidth":200,)"
    R"("preferredHeight":60,"flexibleWidth":1,"flexibleHeight":-1}]},)"
    R"({"name":"Ok","components":[)"
    R"({"type":"Image","color":[1,1,1,1],"raycastTarget":true,"sprite":"","imageType":0,"fillMethod":4,"fillAmount":1,)"
    R"("fillClockwise":true,"fillOrigin":0,"preserveAspect":false},)"
    R"({"type":"Button","interactable":false,"targetGraphic":"#Panel/Ok:Image","onClick":[)"
    R"({"target":"#Panel/Title:Text","method":"SetText","arg":"pressed"},)"
    R"({"target":"#Panel","method":"SetActive","arg":false},{"target":"#:CanvasGroup","method":"SetAlpha","arg":1}]}]},)"
    R"({"name":"Sound","components":[)"
    R"({"type":"Toggle","interactable":true,"targetGraphic":null,"isOn":false,"graphic":"#Panel/Sound/Check:Image",)"
    R"("group":"#:ToggleGroup","onValueChanged":[{"target":"#Panel/Volume:Slider","method":"SetInteractable"}]}],)"
    R"("children":[{"name":"Check","components":[{"type":"Image","color":[1,1,1,1],"raycastTarget":true,)"
    R"("sprite":"tick","imageType":0,"fillMethod":4,"fillAmount":1,"fillClockwise":true,"fillOrigin":0,)"
    R"("preserveAspect":false}]}]},)"
    R"({"name":"Volume","components":[)"
    R"({"type":"Slider","interactable":true,"targetGraphic":null,"fillRect":"#Panel/Volume/Fill:RectTransform",)"
    R"("handleRect":null,"direction":2,"minValue":0,"maxValue":10,"wholeNumbers":true,"value":3,)"
    R"("onValueChanged":[{"target":"#Panel:Image","method":"SetFillAmount"}]}],)"
    R"("children":[{"name":"Fill","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],)"
    R"("pivot":[0.5,0.5],"anchoredPosition":[0,0],"sizeDelta":[0,0]}]}]}]},)"
    R"({"name":"List","components":[)"
    R"({"type":"ScrollRect","content":"#List/Grid:RectTransform","horizontal":false,"vertical":true,)"
    R"("movementType":2,"scrollSensitivity":2.5,"viewport":null,"onValueChanged":[]},)"
    R"({"type":"RectMask2D"},)"
    R"({"type":"RawImage","color":[1,1,1,1],"raycastTarget":true,"texture":null,"textureName":"minimap",)"
    R"("uvRect":{"x":0,"y":0.5,"width":1,"height":0.5}}],)"
    R"("children":[{"name":"Grid","components":[)"
    R"({"type":"RectTransform","anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"anchoredPosition":[0,-12.5],)"
    R"("sizeDelta":[0,640]},)"
    R"({"type":"GridLayoutGroup","padding":{"left":0,"right":0,"top":0,"bottom":0},"childAlignment":0,)"
    R"("cellSize":[200,100],"spacing":[4,8],"startCorner":1,"startAxis":1,"constraint":1,"constraintCount":3}]},)"
    R"({"name":"Row","components":[)"
    R"({"type":"HorizontalLayoutGroup","padding":{"left":0,"right":20,"top":0,"bottom":0},"childAlignment":3,)"
    R"("spacing":12,"childForceExpandWidth":true,"childForceExpandHeight":true,"childControlWidth":true,)"
    R"("childControlHeight":true,"reverseArrangement":false}]}]}]})";

// Counts the clicks of a button bound to it in data.
class ClickCounter : public engine::Behaviour {
public:
    // Starts at zero in the template and is not listed in Reflect, so the JSON cannot set it; a
    // copy's count comes from its own clicks.
    int clicks = 0;
    void Count() { ++clicks; }
    // Data can bind a button to Count only because it is listed here under that name. A binding to
    // a method the target does not list is refused when the template loads.
    void Reflect(engine::Fields& f) { f.Method("Count", &ClickCounter::Count); }
};

class UITemplatesTest : public assets_test::AssetFixture {
protected:
    UITemplatesTest() {
        // Has to come before a template is loaded, since kMenu names "ClickCounter" as a component
        // type and the loader can know it only from this registration.
        engine::Types::Register<ClickCounter>("ClickCounter");
        engine::UIScreen::SetSize(1000, 1000);
    }
    // The two phases are stepped apart, so the button sees the touch go down in one frame and come
    // up in a later one.
    void Tap(Vector2 p) {
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, p);
        Step();
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, p);
        Step();
    }
    // The path starts below root, without root's own name, as in "Panel/Sound/Check". It must lead
    // to an existing object, because the result of Find is used at once.
    template <class T>
    T* At(GameObject* root, const std::string& path) {
        return root->transform()->Find(path)->gameObject()->GetComponent<T>();
    }
};

TEST_F(UITemplatesTest, EveryUIComponentLoadsItsValuesAndWritesBackTheSameText) {
    Write("templates/ui/screen.json", kScreen);
    GameObject* screen = Assets::Load<GameObject>("templates/ui/screen");
    // The text is compared character for character, so field order, number format and the fields
    // the writer puts out are all fixed by this line. Adding a reflected field to one of these
    // components changes the output, and kScreen has to follow.
    EXPECT_EQ(engine::ObjectTemplate::Write(*screen), kScreen);

    // The values landed where the components read them.
    EXPECT_EQ(screen->GetComponent<engine::Canvas>()->renderMode(), engine::RenderMode::WorldSpace);
    // Enums stand in this data as numbers: screenMatchMode 2 is Shrink, imageType 3 is Filled and
    // constraint 1 is FixedColumnCount. Renumbering one of these enums would therefore change what
    // existing templates mean.
    EXPECT_EQ(screen->GetComponent<engine::CanvasScaler>()->screenMatchMode(),
              engine::CanvasScaler::ScreenMatchMode::Shrink);
    EXPECT_EQ(At<engine::RectTransform>(screen, "Panel")->pivot(), Vector2(0, 1));
    EXPECT_EQ(At<engine::Image>(screen, "Panel")->type(), engine::Image::Type::Filled);
    auto* toggle = At<engine::Toggle>(screen, "Panel/Sound");
    EXPECT_EQ(toggle->group().get(), screen->GetComponent<engine::ToggleGroup>());
    // The toggle names its check mark before that child appears in the text, so references can be
    // resolved only once the objects they name have been built.
    EXPECT_EQ(toggle->graphic().get(), At<engine::Image>(screen, "Panel/Sound/Check"));
    // The three calls cover the different kinds of target: a component on another object, an
    // object itself, and a component on the root, with a string, a bool and a number as arguments.
    EXPECT_EQ(At<engine::Button>(screen, "Panel/Ok")->onClick.GetPersistentEventCount(), 3u);
    EXPECT_EQ(At<engine::GridLayoutGroup>(screen, "List/Grid")->constraint(),
              engine::GridLayoutGroup::Constraint::FixedColumnCount);
}

TEST_F(UITemplatesTest, ACopyJoinsItsTogglesToTheirGroupAndShowsItsSlidersValue) {
    Write("templates/ui/screen.json", kScreen);
    // No step runs between this line and the checks, so the copy must have joined its group and
    // placed its fill by the time Instantiate returns.
    GameObject* screen = engine::Instantiate(Assets::Load<GameObject>("templates/ui/screen"));
    auto* sound = At<engine::Toggle>(screen, "Panel/Sound");
    // Comparing the whole list also shows that the copy's toggle is entered once and that the
    // template's toggle has not joined the copy's group.
    EXPECT_EQ(screen->GetComponent<engine::ToggleGroup>()->toggles(), std::vector<engine::Toggle*>{sound});
    // The data gives the check mark an opaque colour, so the zero comes from the toggle being off
    // and is kept apart from the colour. Likewise the fill's anchorMax is (1, 1) in the data, and
    // only the slider can have changed it to 0.3.
    EXPECT_EQ(At<engine::Image>(screen, "Panel/Sound/Check")->rendererAlpha(), 0);
    // 3 of 0..10, bottom to top: the fill reaches 30% up.
    EXPECT_EQ(At<engine::RectTransform>(screen, "Panel/Volume/Fill")->anchorMax(), Vector2(1, 0.3f));
}

// A screen layout as the game writes them by hand: enums by name, sizes in canvas units.
const char* kMenu = R"({"type": "GameObject", "name": "Menu",
  "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "GraphicRaycaster"}, {"type": "ClickCounter"}],
  "children": [
    {"name": "Panel", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
        "anchoredPosition": [100, 100], "sizeDelta": [400, 300]},
       {"type": "Image", "color": "#202020", "imageType": "Sliced"}],
     "children": [
       {"name": "Icon", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "anchoredPosition": [-10, -10], "sizeDelta": [64, 64]},
          {"type": "Image", "sprite": "icon_star", "raycastTarget": false}]},
       {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [0, 80]},
          {"type": "Text", "text": "Ready?", "alignment": "UpperCenter", "raycastTarget": false}]},
       {"name": "Play", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [50, 50], "sizeDelta": [200, 80]},
          {"type": "Image"},
          {"type": "Button", "targetGraphic": "#Panel/Play:Image", "onClick": [
             {"target": "#:ClickCounter", "method": "Count"},
             {"target": "#Panel/Label:Text", "method": "SetText", "arg": "Go!"},
             {"target": "#Panel/Icon", "method": "SetActive", "arg": false}]}]}]}]})";

TEST_F(UITemplatesTest, AScreenLayoutFromDataTakesClicksWhereItsDataPlacesTheButton) {
    Write("templates/ui/menu.json", kMenu);
    GameObject* menu = engine::Instantiate(Assets::Load<GameObject>("templates/ui/menu"));
    auto* counter = menu->GetComponent<ClickCounter>();
    auto* label = At<engine::Text>(menu, "Panel/Label");
    // Here the data gives alignment and imageType by name, where kScreen uses numbers; the loader
    // takes both forms.
    EXPECT_EQ(label->alignment(), engine::TextAnchor::UpperCenter);
    EXPECT_EQ(At<engine::Image>(menu, "Panel")->type(), engine::Image::Type::Sliced);
    Step();

    // The panel's lower left corner is at (100, 100), the button's 50 further in: 150..350 x 150..230.
    Tap({120, 120});  // the panel, not the button
    // Still inside the panel, which spans x 100..500, but 10 past the button's right edge at 350.
    // A hit area taken from the parent instead of the button would count this tap.
    Tap({360, 180});
    EXPECT_EQ(counter->clicks, 0);
    // One click runs the three bindings of the data: it raises the counter, changes the label and
    // hides the icon. The next checks look at each in turn.
    Tap({200, 180});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(label->text(), "Go!");
    EXPECT_FALSE(menu->transform()->Find("Panel/Icon")->gameObject()->activeSelf());
    // Ten units inside the button's upper right corner at (350, 230), so the hit area is shown to
    // reach the far edges and the button to work a second time.
    Tap({340, 220});
    EXPECT_EQ(counter->clicks, 2);

    // The template is untouched, and a copy placed elsewhere keeps its anchored positions.
    GameObject* tmpl = Assets::Load<GameObject>("templates/ui/menu");
    // The bindings were written as paths within the template. Had the copy's button kept pointing
    // at the template's objects, this count would be 2 and the label below would read "Go!".
    EXPECT_EQ(tmpl->GetComponent<ClickCounter>()->clicks, 0);
    EXPECT_EQ(At<engine::Text>(tmpl, "Panel/Label")->text(), "Ready?");
    auto* icon = At<engine::RectTransform>(menu, "Panel/Icon");
    // Given a component, Instantiate returns the matching component of the copy. The icon is
    // anchored to its parent's upper right corner, which is now the button's, so the unchanged
    // offset of -10 puts its own corner at 350 - 10 and 230 - 10.
    auto* moved = engine::Instantiate(icon, menu->transform()->Find("Panel/Play"));
    EXPECT_EQ(moved->anchoredPosition(), Vector2(-10, -10));
    // The button's upper right corner is at (350, 230).
    EXPECT_EQ(moved->GetWorldCorners()[2], engine::Vector3(340, 220, 0));
    // Passing true keeps the place in the world instead of the anchored offset. The panel's upper
    // right corner is at (500, 400), so the icon's stays at (490, 390), outside the button that is
    // now its parent.
    auto* kept = engine::Instantiate(icon, menu->transform()->Find("Panel/Play"), true);
    EXPECT_EQ(kept->GetWorldCorners()[2], engine::Vector3(490, 390, 0));
}

TEST_F(UITemplatesTest, TheExamplePanelFadesInAndItsCloseButtonHidesIt) {
    // The panel's JSON is read from under previousRoot and written again through the fixture, so
    // this test follows the data file itself, and a change to that layout can move the points
    // tapped below. If the file cannot be read the text is empty, which shows up no earlier than
    // the Load.
    std::ifstream in(previousRoot / "templates/ui/example_panel.json");
    std::stringstream text;
    text << in.rdbuf();
    Write("templates/ui/example_panel.json", text.str());
    auto* canvas = MakeObject("Canvas")->AddComponent<engine::Canvas>();
    canvas->gameObject()->AddComponent<engine::GraphicRaycaster>();
    GameObject* panel =
        engine::Instantiate(Assets::Load<GameObject>("templates/ui/example_panel"), canvas->transform());
    // The alpha is compared with exactly 1, so the fade has to be over within these 30 steps; a
    // longer fade in the data needs more of them.
    Step(30);
    EXPECT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha(), 1);
    // 800 x 520 in the middle of the screen, padded by 40: the button fills the bottom 120.
    Tap({500, 420});
    EXPECT_TRUE(panel->activeSelf());
    // The panel spans y 240..760, its padded inside 280..720 and the button 280..400. The tap at
    // 420 was therefore 20 above the button, and this one is in its middle.
    Tap({500, 340});
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UITemplatesTest, AnElementMovedByItsTransformIsListedAndCopiedAtItsNewPosition) {
    Write("templates/ui/menu.json", kMenu);
    GameObject* menu = engine::Instantiate(Assets::Load<GameObject>("templates/ui/menu"));
    // The button's anchors and pivot and the panel's pivot are all lower left corners, so local
    // and anchored position are the same numbers here: moving the Transform to (70, 60) must turn
    // the anchoredPosition of (50, 50) from the data into (70, 60).
    auto* play = At<engine::RectTransform>(menu, "Panel/Play");
    Step();
    // Moved by its Transform, never looked at since: the copy (and the written text) see the move.
    play->transform()->SetLocalPosition({70, 60, 0});
    // Stays false when no field of that name is listed, so a missing field fails the test just as
    // an outdated value does. Values are compared as JSON text without spaces.
    bool listed = false;
    for (const auto& field : engine::Types::ListFields(*play))
        if (field.name == "anchoredPosition") listed = field.value == "[70,60]";
    EXPECT_TRUE(listed);
    // The copy gets the same parent, so its anchored position can be compared with the original's
    // number for number.
    auto* copy = engine::Instantiate(play, play->transform()->parent());
    EXPECT_EQ(copy->anchoredPosition(), Vector2(70, 60));
    // This check has to stay last: asking play for its anchoredPosition earlier could itself bring
    // the value up to date and hide a listing or copy that missed the move.
    EXPECT_EQ(play->anchoredPosition(), Vector2(70, 60));
}

TEST_F(UITemplatesTest, ABrokenUIComponentNamesTheFileAndThePath) {
    struct Case {
        const char* component;
        const char* message;
    };
    // The faulty component is always components[1] of children[0], because the loop puts it after
    // a RectTransform on the root's single child. In the last case "#Bar" has no component part,
    // so the method is looked up on the GameObject itself.
    const Case cases[] = {
        {R"({"type":"Image","fillAmout":0.5})",
         "assets/templates/ui/bad.json: children[0].components[1].fillAmout: unknown field of Image"},
        {R"({"type":"Image","imageType":"Filed"})",
         "assets/templates/ui/bad.json: children[0].components[1].imageType: expected a number or one of "
         "Simple, "
         "Sliced, Tiled, Filled, got \"Filed\""},
        {R"({"type":"Button","onClick":[{"target":"#Bar","method":"Count"}]})",
         "assets/templates/ui/bad.json: children[0].components[1].onClick[0].method: GameObject lists no "
         "method \"Count\" taking no arguments in its Reflect"},
    };
    for (const auto& c : cases) {
        // The cases share one path, so what Assets holds from the case before is cleared before
        // the file is written anew.
        Assets::Reset();
        Write("templates/ui/bad.json",
              std::string(R"({"type":"GameObject","name":"Bad","children":[{"name":"Bar","components":[)") +
                  R"({"type":"RectTransform"},)" + c.component + "]}]}");
        try {
            Assets::Load<GameObject>("templates/ui/bad");
            // Reached only when Load accepts the faulty data. ADD_FAILURE records the failure
            // without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "loaded: " << c.component;
        } catch (const engine::Exception& e) {
            // The full message is compared, so rewording an error or adding an image type to the
            // listed names means changing the table above.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
