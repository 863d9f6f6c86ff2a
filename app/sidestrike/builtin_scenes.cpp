/*
 * Registers three scenes that are built entirely in code. DesktopCheck sets out shapes, cameras,
 * fog, particles, a trail and UI elements at fixed places in plain colours, so that each can be
 * told apart in the picture. Its world is built before its UI, because the UI shows the render
 * texture that the world's second camera draws into. The two stress scenes share one pair of
 * builders and differ only in the number of spinning shapes, 100 or 1000, behind the same grid of
 * UI cells.
 */
#include "app/sidestrike/builtin_scenes.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sidestrike {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Turns its object about y, and about x at a third of that.
class Spinner : public engine::Behaviour {
public:
    float speed = 40;
    // Scaling by the frame's time makes the turn independent of the frame rate: at 40, a second
    // adds 40 about y and a third of that, about 13.3, about x.
    void Update() override { transform()->Rotate(Vector3(speed / 3, speed, 0) * engine::Time::deltaTime()); }
};

// Moves its object to and fro along x.
class Swinger : public engine::Behaviour {
public:
    void Update() override {
        // The place is worked out from the clock, not added up from frame to frame, so it cannot
        // drift. x runs between -1.2 and 1.2, and one full swing takes 2π/3, about 2.1 seconds.
        const float t = static_cast<float>(engine::Time::time());
        transform()->SetPosition({std::sin(t * 3) * 1.2f, -2.2f, 0});
    }
};

// Says where each touch lands, so a run shows its taps arrive.
class TouchLogger : public engine::Behaviour {
public:
    // Only the frame in which a touch begins is logged, so a finger held down gives one line. The
    // casts drop the fractions of the position.
    void Update() override {
        for (const engine::Touch& t : engine::Input::touches())
            if (t.phase == engine::TouchPhase::Began)
                engine::Log::Info("DesktopCheck: touch " + std::to_string(t.fingerId) + " began at " +
                                  std::to_string(static_cast<int>(t.position.x)) + ", " +
                                  std::to_string(static_cast<int>(t.position.y)) + " in frame " +
                                  std::to_string(engine::Time::frameCount()));
    }
};

// Keeps a render texture alive as long as its object.
class TextureHolder : public engine::Behaviour {
public:
    // Nothing here needs a frame update; the component exists only to own the texture.
    TextureHolder() { receivesFrameCallbacks_ = false; }
    // BuildCheckWorld hands out the raw pointer to the camera and the UI, and it stays valid only
    // while this component lives.
    std::unique_ptr<engine::RenderTexture> texture = std::make_unique<engine::RenderTexture>(64, 64);
};

// Tags whatever it makes as the main camera, so a scene with a second camera has to change that
// one's tag afterwards.
engine::Camera* MakeCamera(Vector3 position, Color background) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(background);
    return camera;
}

// A primitive with a material of its own.
engine::GameObject* Shape(engine::PrimitiveType type, Vector3 position, Vector3 scale, Color color,
                          const char* shader = "Standard") {
    engine::GameObject* go = engine::CreatePrimitive(type);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    engine::Material* m = go->GetComponent<engine::MeshRenderer>()->material();
    m->SetShader(shader);
    m->SetColor(color);
    return go;
}

// The camera looks along +z from 10 units back: at z = 0 the view is 11.5 units tall. The layout
// keeps the shapes clear of the UI below and of the title above.
engine::RenderTexture* BuildCheckWorld(engine::Scene scene) {
    MakeCamera({0, 0, -10}, {0, 0, 0.25f, 1})->gameObject()->AddComponent<TouchLogger>();
    engine::Camera* back = MakeCamera({0, 0, -10}, {0.25f, 0.5f, 0, 1});
    // MakeCamera has tagged this one as the main camera too; taking the tag away leaves only the
    // first with it.
    back->gameObject()->SetTag("Untagged");
    // Half a turn about y makes it look along -z, away from the shapes, so its texture holds only
    // its green background.
    back->transform()->SetEulerAngles({0, 180, 0});
    engine::RenderTexture* monitor = back->gameObject()->AddComponent<TextureHolder>()->texture.get();
    back->SetTargetTexture(monitor);
    // Shines along +z, straight at what faces the camera.
    engine::GameObject::Create("Light")->AddComponent<engine::Light>()->SetType(
        engine::LightType::Directional);
    // With a size of 1.5 the cube spans x from -2.35 to -0.85 and the sphere its mirror image,
    // which leaves a gap of 1.7 in the middle for the sparks.
    Shape(engine::PrimitiveType::Cube, {-1.6f, 1.2f, 0}, Vector3(1.5f), Color::red, "Unlit/Color");
    Shape(engine::PrimitiveType::Sphere, {1.6f, 1.2f, 0}, Vector3(1.5f), Color::green);
    engine::GameObject* ghost =
        Shape(engine::PrimitiveType::Quad, {0, -0.3f, 0}, {4, 1, 1}, Color::white, "Unlit/Color");
    ghost->GetComponent<engine::MeshRenderer>()->material()->SetFloat("_DissolveValue", 0.5f);
    // Beyond the fog's end it shows the fog colour alone.
    engine::SceneRenderSettings& settings = engine::RenderSettings::Of(scene);
    // The fog starts 50 units from the camera. The shapes around z = 0 are about 10 away and keep
    // their own colours.
    settings.fog = true;
    settings.fogMode = engine::FogMode::Linear;
    settings.fogStartDistance = 50;
    settings.fogEndDistance = 100;
    settings.fogColor = {0.5f, 0.5f, 0.5f, 1};
    // The front face lies at z = 140, which is 150 from the camera and past the fog's end at 100.
    // The view is 172.5 units tall there, so the face covers roughly 73 to 85 per cent of the
    // screen's height, just under the title.
    Shape(engine::PrimitiveType::Cube, {0, 50, 150}, Vector3(20), Color::white, "Unlit/Color");

    auto* sparks = engine::GameObject::Create("Sparks");
    sparks->transform()->SetPosition({0, 1.2f, 0});
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    // A speed of 1 for a lifetime of 1 second carries a spark about one unit from where it
    // started.
    ps->main().startLifetime = 1.0f;
    ps->main().startSpeed = 1.0f;
    ps->main().startSize = 0.15f;
    ps->main().startColor = Color::yellow;
    ps->Play();
    // A system shrunk to nothing, as an effect before it grows in, shows none of its particles.
    auto* shrunk = engine::GameObject::Create("ShrunkSparks");
    shrunk->transform()->SetPosition({-2.7f, 0.3f, 0});
    shrunk->transform()->SetLocalScale({0, 0, 0});
    auto* hidden = shrunk->AddComponent<engine::ParticleSystem>();
    // Without speed the three particles stay where they were emitted, so any that did draw would
    // show at this one spot.
    hidden->main().startSpeed = 0.0f;
    hidden->Emit(3);
    auto* trail = engine::GameObject::Create("Trail");
    trail->AddComponent<Swinger>();
    // Half a second of the Swinger's path is kept. Its ends are at most about 1.6 units apart,
    // when the object passes the middle of its swing.
    trail->AddComponent<engine::TrailRenderer>()->time = 0.5f;
    return monitor;
}

// Fills layers of 10 by 10 shapes, one layer behind the other. A count of 100 makes a single layer
// and 1000 makes ten, the last at z = 15.5.
void BuildStressWorld(int count) {
    MakeCamera({0, 0, -10}, {0.19f, 0.3f, 0.47f, 1});
    auto* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>()->SetType(engine::LightType::Directional);
    const engine::PrimitiveType types[] = {engine::PrimitiveType::Cube, engine::PrimitiveType::Sphere,
                                           engine::PrimitiveType::Capsule, engine::PrimitiveType::Cylinder};
    for (int i = 0; i < count; ++i) {
        // The index is split into column, row and layer: 0 lands at (-4.05, -6.75, 2), 99 at
        // (4.05, 6.75, 2), and 100 starts the next layer at z = 3.5. Subtracting 4.5 centres the
        // ten columns and rows on zero.
        const Vector3 p((static_cast<float>(i % 10) - 4.5f) * 0.9f,
                        (static_cast<float>((i / 10) % 10) - 4.5f) * 1.5f,
                        2.0f + static_cast<float>(i / 100) * 1.5f);
        // Each channel runs from 0.3 to 1, so no shape is too dark to see. The cycles of 7, 5 and
        // 3 share no factor, so a colour comes back only after 105 shapes.
        const Color c(0.3f + 0.7f * static_cast<float>(i % 7) / 6,
                      0.3f + 0.7f * static_cast<float>(i % 5) / 4,
                      0.3f + 0.7f * static_cast<float>(i % 3) / 2, 1);
        Shape(types[i % 4], p, Vector3(0.4f), c)->AddComponent<Spinner>();
    }
}

// A UI element covering the part of its parent between two corners given as fractions.
engine::RectTransform* Area(const std::string& name, engine::Transform* parent, Vector2 min, Vector2 max) {
    // With a size delta and position of zero the element fills exactly the space between its
    // anchors, so it follows its parent's size and needs no pixel values.
    auto* rt = engine::RectTransform::Create(name, parent);
    rt->SetAnchors(min, max);
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

engine::Image* Panel(const std::string& name, engine::Transform* parent, Vector2 min, Vector2 max,
                     Color color) {
    auto* image = Area(name, parent, min, max)->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Canvas* MakeCanvas(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    return go->AddComponent<engine::Canvas>();
}

// Places everything by fractions of the canvas, so the layout keeps its proportions at any window
// size. `monitor` is only borrowed; the TextureHolder on the second camera's object owns it.
void BuildCheckUI(engine::RenderTexture* monitor) {
    engine::Transform* root = MakeCanvas("Canvas")->transform();
    // What the second camera sees: nothing but its own background, behind the first one's back.
    auto* screen =
        Area("Monitor", root, {0.05f, 0.32f}, {0.3f, 0.42f})->gameObject()->AddComponent<engine::RawImage>();
    screen->SetTexture(monitor);
    Panel("Yellow", root, {0.05f, 0.05f}, {0.45f, 0.15f}, {1, 1, 0, 1});

    auto* faded = Area("Faded", root, {0.55f, 0.05f}, {0.95f, 0.15f});
    // The child panel is opaque white, so any transparency seen here comes from the group alone.
    faded->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Panel("White", faded->transform(), {0, 0}, {1, 1}, Color::white);

    // The magenta panel reaches twice as far right as its mask shows.
    auto* mask = Area("Mask", root, {0.05f, 0.2f}, {0.25f, 0.3f});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    // Anchors may go beyond 1: the panel reaches from 0.05 to 0.45 of the canvas's width, and the
    // mask cuts it off at 0.25.
    Panel("Magenta", mask->transform(), {0, 0}, {2, 1}, {1, 0, 1, 1});

    auto* half = Panel("HalfCyan", root, {0.55f, 0.2f}, {0.95f, 0.3f}, {0, 1, 1, 1});
    half->SetType(engine::Image::Type::Filled);
    half->SetFillMethod(engine::Image::FillMethod::Horizontal);
    // The panel is 0.4 of the canvas wide, so half of it shows as a strip 0.2 wide.
    half->SetFillAmount(0.5f);

    // A quarter turn clockwise from the bottom fills the lower left quarter.
    auto* pie = Panel("QuarterOrange", root, {0.35f, 0.32f}, {0.65f, 0.42f}, {1, 0.5f, 0, 1});
    pie->SetType(engine::Image::Type::Filled);
    pie->SetFillMethod(engine::Image::FillMethod::Radial360);
    pie->SetFillAmount(0.25f);

    auto* title =
        Area("Title", root, {0.05f, 0.85f}, {0.95f, 0.95f})->gameObject()->AddComponent<engine::Text>();
    title->SetText("SIDESTRIKE");
    title->SetFontSize(40);
    title->SetColor(Color::white);
}

void BuildStressUI() {
    engine::Transform* root = MakeCanvas("Canvas")->transform();
    // Covers the whole canvas at a quarter opacity, so every pixel of the world behind it has to
    // be blended.
    Panel("Frame", root, {0, 0}, {1, 1}, {0.1f, 0.1f, 0.12f, 0.25f});
    constexpr int kColumns = 8, kRows = 16;
    // Makes 128 cells, each with an image and a text of its own, numbered row by row from 0 to
    // 127.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const float x = static_cast<float>(c) / kColumns, y = static_cast<float>(r) / kRows;
            const std::string id = std::to_string(r * kColumns + c);
            // The margins leave a gap between neighbours: a cell is 0.125 - 0.01 = 0.115 of the
            // canvas wide and 0.0625 - 0.008 = 0.0545 tall.
            auto* cell =
                Panel("Cell" + id, root, {x + 0.005f, y + 0.004f},
                      {x + 1.0f / kColumns - 0.005f, y + 1.0f / kRows - 0.004f}, Color(1, 1, 1, 0.35f));
            // The sprite changes with every column, so neighbours in a row never share one while a
            // column keeps the same one throughout.
            cell->SetSprite(c % 2 ? "button_blue" : "button_orange");
            auto* label =
                Area("Label", cell->transform(), {0, 0}, {1, 1})->gameObject()->AddComponent<engine::Text>();
            label->SetText(id);
            label->SetFontSize(18);
        }
}

}  // namespace

// Has to run before one of these scenes is asked for by name. Only the check scene uses its scene
// argument, to reach that scene's own fog settings.
void BuiltinScenes::Register() {
    engine::SceneManager::Register("DesktopCheck",
                                   [](engine::Scene scene) { BuildCheckUI(BuildCheckWorld(scene)); });
    engine::SceneManager::Register("DesktopStress100", [](engine::Scene) {
        BuildStressWorld(100);
        BuildStressUI();
    });
    engine::SceneManager::Register("DesktopStress1000", [](engine::Scene) {
        BuildStressWorld(1000);
        BuildStressUI();
    });
}

}  // namespace sidestrike
