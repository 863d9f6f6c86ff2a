/*
 * Draws the engine's scene with OpenGL. Once a frame, Draw collects the enabled components into
 * flat lists of shapes, lights, particles and trails in world space. It then goes through the
 * cameras, those with a render texture first and the screen's after, and for each one culls the
 * shapes, picks their detail, sorts them and draws opaque shapes, transparent ones and effects in
 * that order. Shapes with the same mesh that follow each other share one instanced draw. The GL
 * context must be current from construction to destruction.
 */
#include "app/desktop/scene_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "app/desktop/frame_target.h"
#include "app/desktop/mesh_library.h"
#include "app/desktop/sprite_palette.h"
#include "app/desktop/view_volume.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace desktop {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

// One shape to draw. Collect fills it once a frame; mesh and depth are rewritten by DrawCamera for
// each camera that sees the shape, so they hold only until the next camera.
struct SceneRenderer::Item {
    engine::PrimitiveType shape = engine::PrimitiveType::Cube;
    const GpuMesh* mesh = nullptr;  // the shape at the detail the current camera sees it at
    Matrix4x4 model{1.0f};
    Vector3 centre{0};  // of a sphere around the shape, in the world
    float radius = 0;
    Color color;
    bool lit = true;
    int layer = 0;
    float depth = 0;  // along the current camera's view, for sorting
};

// The shader reads w to tell the two kinds apart, and range counts only for lights with a
// position. The colour already includes the intensity.
struct SceneRenderer::Light {
    Vector4 vector{0, 0, 0, 0};  // w 0: direction towards the light; w 1: its position
    Vector3 color{1, 1, 1};
    float range = 10;
};

// One particle system's quads, in world space. size is the full side of the square, which
// DrawEffects halves to reach the corners.
struct SceneRenderer::Particles {
    int layer = 0;
    struct Quad {
        Vector3 position;
        float size;
        Color color;
    };
    std::vector<Quad> quads;
};

// points and colors run in parallel, one colour per point, from the oldest point to the newest.
struct SceneRenderer::Trail {
    int layer = 0;
    std::vector<Vector3> points;
    std::vector<Color> colors;
};

namespace {

// Must not exceed the length of the light arrays in kLitVertex, which is written there as a plain
// 4.
constexpr int kMaxLights = 4;

// One draw per run of equal shapes: each instance brings its matrices, colour and lighting switch.
// Light and fog are worked out at the vertices: a software rasteriser pays for every instruction
// of the fragment shader at each of the screen's pixels, and the scenes' shapes are small or flat.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in float iLit;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightVector[4];
uniform vec3 uLightColor[4];
uniform float uLightRange[4];
uniform vec3 uTint;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec4 vColor;
out float vFog;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 rgb = iColor.rgb;
    vec3 toEye = uCameraPosition - world.xyz;
    float distance = length(toEye);
    if (iLit != 0.0) {
        vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
        // Lit from whichever side faces the eye, so the winding of a face never matters.
        if (dot(n, toEye) < 0.0) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l = uLightVector[i].xyz;
            float attenuation = 1.0;
            if (uLightVector[i].w != 0.0) {
                vec3 d = uLightVector[i].xyz - world.xyz;
                float len = length(d);
                l = d / max(len, 1e-4);
                attenuation = clamp(1.0 - len / max(uLightRange[i], 1e-4), 0.0, 1.0);
                attenuation *= attenuation;
            }
            light += uLightColor[i] * max(dot(n, l), 0.0) * attenuation;
        }
        rgb *= light;
    }
    vColor = vec4(rgb * uTint, iColor.a);
    float f = 1.0;
    if (uFogMode == 1) f = (uFogParams.y - distance) / max(uFogParams.y - uFogParams.x, 1e-4);
    else if (uFogMode == 2) f = exp(-uFogParams.z * distance);
    else if (uFogMode == 3) f = exp(-(uFogParams.z * distance) * (uFogParams.z * distance));
    vFog = clamp(f, 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// vFog is 1 where no fog shows and 0 where the fog colour has taken over. Alpha is left alone, so
// fog does not make a transparent shape more solid.
const char* kLitFragment = R"(#version 330 core
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uFogColor, vColor.rgb, vFog), vColor.a);
}
)";

// Positions arrive in world space, already turned to the camera, so there is no model matrix.
// Effects get neither light nor fog, only the global tint.
const char* kEffectsVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kEffectsFragment = R"(#version 330 core
in vec4 vColor;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb * uTint, vColor.a);
}
)";

// Seven tightly packed floats. The constructor's attribute pointers rely on this order, with the
// colour starting three floats in.
struct EffectVertex {
    float x, y, z, r, g, b, a;
};

Matrix4x4 WorldMatrix(const engine::Transform* t) {
    return t->localToWorldMatrix();
}

// Goes by the shader's name in lower case, so "Unlit/Color" and "Mobile/Particles/Additive" both
// count as unlit. A renderer without a material is lit.
bool Unlit(const engine::Material* m) {
    if (!m) return false;
    std::string shader = m->shader();
    // Through unsigned char because tolower is undefined for negative values other than EOF.
    for (char& c : shader) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return shader.find("unlit") != std::string::npos || shader.find("particle") != std::string::npos;
}

// The cold tint and the blinking of a frozen body, as its material holds them.
struct ColdTint {
    float saturation = 1;                // "_Saturation": 1 keeps the colour, 0 is its grey
    float modR = 0, modG = 0, modB = 0;  // "_ModR", "_ModG", "_ModB", added after the grey
    float blinking = 0;                  // "_Blinking": how far the colour moves towards the flicker
    float blinkingSpeed = 0;
    Color blink1 = Color::white, blink2 = Color::white;

    // Overwrites only what p holds and keeps the rest. Reading the material first and the property
    // block second therefore lets the block win key by key.
    void Read(const engine::MaterialProperties& p) {
        static const std::string kSaturation = "_Saturation", kR = "_ModR", kG = "_ModG", kB = "_ModB",
                                 kBlinking = "_Blinking", kSpeed = "_BlinkingSpeed", k1 = "_BlinkingColor1",
                                 k2 = "_BlinkingColor2";
        auto number = [&p](const std::string& key, float& out) {
            if (auto it = p.floats.find(key); it != p.floats.end()) out = it->second;
        };
        number(kSaturation, saturation);
        number(kR, modR);
        number(kG, modG);
        number(kB, modB);
        number(kBlinking, blinking);
        number(kSpeed, blinkingSpeed);
        if (auto it = p.colors.find(k1); it != p.colors.end()) blink1 = it->second;
        if (auto it = p.colors.find(k2); it != p.colors.end()) blink2 = it->second;
    }

    // Pure red (1, 0, 0) at saturation 0 becomes grey 0.299 in each channel; a modB of 0.2 then
    // lifts blue to 0.499. The flicker is mixed in after that, and alpha is not touched.
    void Apply(Color& color) const {
        const float grey = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
        const float s = std::clamp(saturation, 0.0f, 1.0f);
        color.r = std::clamp(grey + (color.r - grey) * s + modR, 0.0f, 1.0f);
        color.g = std::clamp(grey + (color.g - grey) * s + modG, 0.0f, 1.0f);
        color.b = std::clamp(grey + (color.b - grey) * s + modB, 0.0f, 1.0f);
        const float amount = std::clamp(blinking, 0.0f, 1.0f);
        if (amount <= 0) return;
        // Between the two colours, a full swing every 2π / speed unscaled seconds.
        const float phase =
            0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::unscaledTime()) * blinkingSpeed);
        // phase runs from 0, the first colour, to 1, the second. With a speed of 0 the sine stays
        // 0 and the flicker rests halfway between them.
        const Color flicker(blink1.r + (blink2.r - blink1.r) * phase,
                            blink1.g + (blink2.g - blink1.g) * phase,
                            blink1.b + (blink2.b - blink1.b) * phase, 1);
        color.r += (flicker.r - color.r) * amount;
        color.g += (flicker.g - color.g) * amount;
        color.b += (flicker.b - color.b) * amount;
    }
};

// The one texture the front end knows by name: a strip of colour cells (green, yellow, red,
// black at x offsets 0, 0.33, 0.66 and 1) that the material's "_MainTex" offset picks from.
const std::string kColorCells = "ColorCells";

// Rounds to the nearest third: 0.33 x 3 is 0.99, which gives cell 1, yellow. The wrap matters for
// negative offsets, where -0.34 becomes 0.66 and gives red; from 1 upwards the cell is black.
Color ColorCell(float offsetX) {
    static const Color cells[] = {Color(0.1f, 0.9f, 0.2f, 1), Color(1, 0.85f, 0.1f, 1),
                                  Color(0.95f, 0.1f, 0.1f, 1), Color(0, 0, 0, 1)};
    const float x = offsetX - std::floor(offsetX);
    // An offset of 1 is the last cell, not the first again.
    const int index = offsetX >= 1 ? 3 : std::clamp(static_cast<int>(std::lround(x * 3)), 0, 3);
    return cells[index];
}

// The colour a renderer shows: its material's "_Color" (white without one) under its property
// block, moved towards the damage flash "_DColor" by the flash's alpha, through the cold tint, its
// alpha reduced by the dissolves: "_DissolveValue" and "_DissolveAmount" (1 gone, 0 shown) and
// "_ClipThreshold" (2.5 gone, 0 shown), and scaled by "_Transparency" (the tsunami's water fades so).
Color ShownColor(const engine::Renderer& r, const engine::Material* m, Color base = Color::white) {
    // Static, so the key strings are not built again for each renderer in each frame.
    static const std::string kColor = "_Color", kDissolve = "_DissolveValue", kAmount = "_DissolveAmount",
                             kClip = "_ClipThreshold", kFlash = "_DColor";
    static const std::string kTransparency = "_Transparency";
    constexpr float kClipGone = 2.5f;
    Color color = base;
    float dissolve = 0, amount = 0, clip = 0;
    float transparency = 1;
    Color flash(0, 0, 0, 0);
    ColdTint cold;
    // Called for the material and then for the block, so a later value replaces an earlier one.
    // The colour starts again from base each time: a block's "_Color" takes the place of the
    // material's and is not multiplied with it.
    auto read = [&](const engine::MaterialProperties& p) {
        if (auto it = p.colors.find(kColor); it != p.colors.end()) color = base * it->second;
        if (auto it = p.floats.find(kDissolve); it != p.floats.end()) dissolve = it->second;
        if (auto it = p.floats.find(kAmount); it != p.floats.end()) amount = it->second;
        if (auto it = p.floats.find(kClip); it != p.floats.end()) clip = it->second;
        if (auto it = p.floats.find(kTransparency); it != p.floats.end()) transparency = it->second;
        if (auto it = p.colors.find(kFlash); it != p.colors.end()) flash = it->second;
        cold.Read(p);
    };
    if (m) read(m->properties());
    if (r.HasPropertyBlock()) {
        engine::MaterialPropertyBlock block;
        r.GetPropertyBlock(block);
        read(block.properties());
    }
    // A white flash with alpha 0.5 lifts a channel of 0.2 to 0.6; alpha 0 leaves the colour as it
    // is. The cold tint comes after, so it greys the flash too.
    const float flashed = std::clamp(flash.a, 0.0f, 1.0f);
    color.r += (flash.r - color.r) * flashed;
    color.g += (flash.g - color.g) * flashed;
    color.b += (flash.b - color.b) * flashed;
    cold.Apply(color);
    // The factors multiply: a dissolve of 0.5 with a clip of 1.25 leaves 0.5 x 0.5, a quarter of
    // the alpha. DrawCamera skips a shape whose alpha reaches 0.
    color.a *= 1.0f - std::clamp(dissolve, 0.0f, 1.0f);
    color.a *= 1.0f - std::clamp(amount, 0.0f, 1.0f);
    color.a *= 1.0f - std::clamp(clip / kClipGone, 0.0f, 1.0f);
    color.a *= std::clamp(transparency, 0.0f, 1.0f);
    return color;
}

// What the renderer draws a component as. Worked out once per type: a dynamic_cast for each
// kind, on every component of every object each frame, was a good part of collecting a level.
enum class Kind { None, Mesh, Skinned, Sprite, Trail, Particles, Light };

// Looks in the small slot table first, then in the map, and tries the casts only for a type met
// for the first time. Both tables are static and have no lock, so calls must come from one thread.
Kind KindOf(const engine::Component& c) {
    // Keyed by the type_info's address: a type seen through two of them is merely worked out twice.
    static std::unordered_map<const std::type_info*, Kind> known;
    // A world holds a few dozen types: a slot per address answers nearly every ask without hashing.
    struct Slot {
        const std::type_info* type = nullptr;
        Kind kind = Kind::None;
    };
    static Slot slots[64];
    const std::type_info* type = &typeid(c);
    // The low four bits of the address are dropped because alignment makes them vary little. The
    // mask 63 goes with the 64 slots; change one and the other must follow. Two types that share a
    // slot just overwrite each other and are answered from the map.
    Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return slot.kind;
    if (auto it = known.find(type); it != known.end()) {
        slot = {type, it->second};
        return it->second;
    }
    // None is remembered as well, so a component that is not drawn costs the casts only once per
    // type. The first cast that fits decides the kind.
    Kind k = Kind::None;
    if (dynamic_cast<const engine::MeshRenderer*>(&c))
        k = Kind::Mesh;
    else if (dynamic_cast<const engine::SkinnedMeshRenderer*>(&c))
        k = Kind::Skinned;
    else if (dynamic_cast<const engine::SpriteRenderer*>(&c))
        k = Kind::Sprite;
    else if (dynamic_cast<const engine::TrailRenderer*>(&c))
        k = Kind::Trail;
    else if (dynamic_cast<const engine::ParticleSystem*>(&c))
        k = Kind::Particles;
    else if (dynamic_cast<const engine::Light*>(&c))
        k = Kind::Light;
    known.emplace(type, k);
    slot = {type, k};
    return k;
}

template <class T>
T* As(engine::Component* c, Kind kind, Kind wanted) {
    // The static_cast is valid only because KindOf found the component to be of that kind; pass a
    // kind worked out for this very component, and the T that belongs to wanted.
    return kind == wanted ? static_cast<T*>(c) : nullptr;
}

// A global that was not set counts as 1, which leaves the colours unchanged when they are
// multiplied by it.
float GlobalShade(const char* name) {
    const auto& floats = engine::Shader::globals().floats;
    auto it = floats.find(name);
    return it == floats.end() ? 1.0f : it->second;
}

}  // namespace

SceneRenderer::SceneRenderer()
    : meshes_(std::make_unique<MeshLibrary>()),
      lit_("scene", kLitVertex, kLitFragment),
      effects_("effects", kEffectsVertex, kEffectsFragment) {
    // Locations stay fixed once a program is linked, so they are looked up here once. One that is
    // -1 does no harm, as GL ignores uniform calls on it.
    u_.viewProjection = lit_.Uniform("uViewProjection");
    u_.cameraPosition = lit_.Uniform("uCameraPosition");
    u_.ambient = lit_.Uniform("uAmbient");
    u_.lightCount = lit_.Uniform("uLightCount");
    u_.lightVector = lit_.Uniform("uLightVector");
    u_.lightColor = lit_.Uniform("uLightColor");
    u_.lightRange = lit_.Uniform("uLightRange");
    u_.tint = lit_.Uniform("uTint");
    u_.fogMode = lit_.Uniform("uFogMode");
    u_.fogColor = lit_.Uniform("uFogColor");
    u_.fogParams = lit_.Uniform("uFogParams");
    effectsViewProjection_ = effects_.Uniform("uViewProjection");
    effectsTint_ = effects_.Uniform("uTint");
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &effectsVao_);
    glGenBuffers(1, &effectsVbo_);
    // The buffer has no storage yet. The vertex array remembers which buffer to read and not its
    // memory, so DrawEffects can enlarge the buffer later without setting these pointers again.
    glBindVertexArray(effectsVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectsVbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// Frees only the raw GL names; the mesh library and the two programs release theirs as members
// afterwards, so the context must outlive the whole object.
SceneRenderer::~SceneRenderer() {
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteBuffers(1, &effectsVbo_);
    glDeleteVertexArrays(1, &effectsVao_);
}

// Gives 0 for null, for an object that is not a render texture and for one that no camera has
// drawn into yet, since TargetFor makes the entry on the first draw.
GLuint SceneRenderer::TextureOf(const engine::Object* object) const {
    auto* texture = dynamic_cast<const engine::RenderTexture*>(object);
    if (!texture) return 0;
    auto it = targets_.find(texture->GetInstanceID());
    return it != targets_.end() && it->second.texture ? it->second.color : 0;
}

// Finds or makes the framebuffer for a render texture, keyed by instance id. It is kept while the
// size stays the same; a new size frees the old buffers and builds new ones, so a GL texture name
// got from TextureOf earlier no longer holds.
SceneRenderer::Target& SceneRenderer::TargetFor(engine::RenderTexture& texture) {
    Target& t = targets_[texture.GetInstanceID()];
    if (t.fbo && t.width == texture.width() && t.height == texture.height()) return t;
    if (t.fbo) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    t.texture = &texture;
    t.width = texture.width();
    t.height = texture.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter expects mipmaps, and without them the texture would be incomplete and
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Depth only matters while drawing and is not sampled afterwards, so a renderbuffer is enough.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    texture.Create();
    return t;
}

void SceneRenderer::Add(Item& item) {
    // Radii of spheres around each primitive at its own size, in PrimitiveType order.
    static constexpr float kRadius[] = {0.5f, 1.0f, 1.118034f, 0.866026f, 7.071068f, 0.707107f};
    // The fourth column is the translation. It serves as the sphere's centre because the
    // primitives are all centred on their own origin.
    item.centre = Vector3(item.model[3]);
    // The sphere must cover the shape or culling would drop visible parts, so the largest scale
    // counts: a cube's 0.866 is half its diagonal, and scaled by (2, 1, 1) it gets 1.732. For the
    // cylinder, 1.118 is the root of 0.5 squared plus 1 squared.
    item.radius = kRadius[static_cast<size_t>(item.shape)] * LargestScale(item.model);
    items_.push_back(item);
}

// Adds at most one entry to one of the four lists, in world space and independent of the camera.
// Anything without a shape to show returns early and leaves the lists as they were.
void SceneRenderer::CollectDrawn(engine::Component* c) {
    const engine::GameObject& go = *c->gameObject();
    // A lambda, so that the matrix is worked out only on the paths that use it.
    auto matrix = [&] { return go.transform()->localToWorldMatrix(); };
    const Kind kind = KindOf(*c);
    if (kind == Kind::None) return;
    if (auto* mr = As<engine::MeshRenderer>(c, kind, Kind::Mesh)) {
        auto* filter = go.GetComponent<engine::MeshFilter>();
        engine::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh) return;
        engine::Material* m = mr->sharedMaterial();
        // A texture named but not there (the front end knows only the colour cells by name)
        // draws nothing rather than a blank shape.
        static const int kMainTex = engine::Shader::PropertyToID("_MainTex");
        // Stays white for a material without a texture name, which leaves "_Color" as it is in
        // ShownColor.
        Color cell = Color::white;
        if (m) {
            const engine::TextureProperty texture = m->properties().GetTexture(kMainTex);
            if (texture.name == kColorCells)
                cell = ColorCell(texture.offset.x);
            else if (!texture.name.empty() && !texture.texture)
                return;
        }
        Item item;
        item.layer = go.layer();
        item.lit = !Unlit(m);
        item.color = ShownColor(*mr, m, cell);
        if (mesh->isPrimitive) {
            item.shape = mesh->primitiveType;
            item.model = matrix();
        } else {
            // Fits the unit cube over the bounds: with centre (0, 1, 0) and size (1, 2, 1) it
            // spans y 0 to 2 in the object's own space.
            item.model = matrix() * engine::TRS(mesh->bounds.center, engine::Quaternion(1, 0, 0, 0),
                                                mesh->bounds.size());
        }
        Add(item);
    } else if (auto* skinned = As<engine::SkinnedMeshRenderer>(c, kind, Kind::Skinned)) {
        engine::Mesh* mesh = skinned->sharedMesh();
        Item item;
        item.layer = go.layer();
        engine::Material* m = skinned->sharedMaterial();
        item.lit = !Unlit(m);
        item.color = ShownColor(*skinned, m);
        // The bounds of a skinned mesh are measured from its root bone, so the box follows the
        // bone as it moves. Without one the object's own transform is used.
        const engine::Transform* frame = skinned->rootBone() ? skinned->rootBone() : go.transform();
        engine::Bounds b = skinned->localBounds;
        // Extents of exactly zero are taken as not set, and the mesh's own bounds step in.
        if (b.extents == Vector3(0) && mesh) b = mesh->bounds;
        if (mesh && mesh->isPrimitive) {
            item.shape = mesh->primitiveType;
            // A primitive is placed by the object itself and not by the root bone, since its size
            // does not come from the bounds.
            item.model = matrix();
        } else {
            item.model = WorldMatrix(frame) * engine::TRS(b.center, engine::Quaternion(1, 0, 0, 0), b.size());
        }
        Add(item);
    } else if (auto* sprite = As<engine::SpriteRenderer>(c, kind, Kind::Sprite)) {
        Item item;
        item.layer = go.layer();
        item.lit = false;
        // The sprite's colour and its palette colour become the base, which ShownColor then
        // multiplies with the material's "_Color".
        const Color tinted = sprite->color() * SpritePalette::ColorOf(sprite->sprite());
        item.color = ShownColor(*sprite, sprite->sharedMaterial(), tinted);
        item.shape = engine::PrimitiveType::Quad;
        const engine::Vector2 size = sprite->size();
        // A flip is a negative scale: a 2 x 1 sprite with flipX gets (-2, 1, 1). That turns the
        // winding round, which is harmless because DrawCamera switches face culling off.
        item.model = matrix() * engine::TRS(Vector3(0), engine::Quaternion(1, 0, 0, 0),
                                            Vector3(size.x * (sprite->flipX() ? -1.0f : 1.0f),
                                                    size.y * (sprite->flipY() ? -1.0f : 1.0f), 1));
        Add(item);
    } else if (auto* trail = As<engine::TrailRenderer>(c, kind, Kind::Trail)) {
        Trail t;
        t.layer = go.layer();
        t.points = trail->GetPositions();
        // While emitting, the object's present position is the head, so the trail reaches right up
        // to it.
        if (trail->emitting) t.points.push_back(go.transform()->position());
        // One point makes no line. Leaving here also keeps last at 1 or more, so the division
        // below is never by zero.
        if (t.points.size() < 2) return;
        const Color base = ShownColor(*trail, trail->sharedMaterial());
        // Gradient time 0 is the head (the newest point), 1 the end of the tail.
        const float last = static_cast<float>(t.points.size() - 1);
        // The points run from old to new and the gradient the other way: three points get the
        // times 1, 0.5 and 0.
        for (size_t i = 0; i < t.points.size(); ++i)
            t.colors.push_back(base * trail->colorGradient.Evaluate(1.0f - static_cast<float>(i) / last));
        trails_.push_back(std::move(t));
    } else if (auto* ps = As<engine::ParticleSystem>(c, kind, Kind::Particles)) {
        if (ps->particles().empty()) return;
        Particles p;
        p.layer = go.layer();
        const auto& main = ps->main();
        // The identity stands for world space, where positions need no change. A custom space
        // without a transform falls back to the system's own.
        Matrix4x4 toWorld(1.0f);
        if (main.simulationSpace == engine::ParticleSystemSimulationSpace::Local) toWorld = matrix();
        if (main.simulationSpace == engine::ParticleSystemSimulationSpace::Custom)
            toWorld = main.customSimulationSpace ? WorldMatrix(main.customSimulationSpace.get()) : matrix();
        // Particles scale with the system's own transform, as on the original platform: a
        // system shrunk to nothing shows nothing.
        const Vector3 own = glm::abs(go.transform()->localScale());
        // The largest axis scales the size of each particle. Positions get their scale from
        // toWorld instead, so in world space a larger system has larger particles in the same
        // places.
        const float scale = std::max({own.x, own.y, own.z});
        if (scale <= 0) return;
        for (const auto& particle : ps->particles())
            p.quads.push_back({engine::MultiplyPoint3x4(toWorld, particle.position),
                               particle.startSize * scale, ps->CurrentColor(particle)});
        particles_.push_back(std::move(p));
    } else if (auto* light = As<engine::Light>(c, kind, Kind::Light)) {
        // The first four lights the engine lists are kept and later ones dropped, without regard
        // to brightness or distance.
        if (static_cast<int>(lights_.size()) >= kMaxLights) return;
        Light l;
        const Color lc = light->color() * light->intensity();
        l.color = {lc.r, lc.g, lc.b};
        l.range = light->range();
        if (light->type() == engine::LightType::Directional) {
            const Vector3 forward = go.transform()->forward();
            // A directional light shines along its forward axis, and the shader wants the way
            // towards the light, hence the minus sign.
            l.vector = Vector4(-forward, 0.0f);
        } else {
            l.vector = Vector4(go.transform()->position(), 1.0f);
        }
        lights_.push_back(l);
    }
}

// Rebuilds the four lists from scratch. clear() keeps their memory, so a steady scene soon stops
// allocating for them. It must finish before any camera draws, because DrawCamera keeps pointers
// into items_.
void SceneRenderer::Collect() {
    items_.clear();
    lights_.clear();
    particles_.clear();
    trails_.clear();
    // Read once a frame and multiplied into both shapes and effects, so a global shade darkens the
    // whole scene evenly. Fog is mixed in later and keeps its own colour.
    tint_ = Color(GlobalShade("_GlobalShadeValueR"), GlobalShade("_GlobalShadeValueG"),
                  GlobalShade("_GlobalShadeValueB"), 1);
    // The engine keeps what is enabled: walking every object for it was a quarter of a frame.
    if (auto* system = engine::detail::RenderSystem::Find())
        for (engine::Component* c : system->Drawn()) CollectDrawn(c);
    // A scene without lights still shows its shapes: a sun from above, over the shoulder.
    if (lights_.empty()) {
        Light sun;
        sun.vector = Vector4(glm::normalize(Vector3(-0.35f, 0.8f, -0.5f)), 0.0f);
        sun.color = {0.85f, 0.83f, 0.8f};
        lights_.push_back(sun);
    }
}

// Draws the items in the order given, one instanced call for each run of equal meshes. DrawCamera
// must have set the program, its uniforms and each item's mesh beforehand. Sorting decides the
// number of calls: opaque items come grouped by mesh, transparent ones by depth, so their runs can
// be short.
void SceneRenderer::DrawItems(const std::vector<const Item*>& items, bool transparent) {
    if (items.empty()) return;
    if (transparent) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that a render texture gathers coverage: half-transparent
        // paint over an empty texel leaves alpha 0.5, where the colour factors would leave 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent shapes are still tested against the depth buffer but do not write to it, so
        // they do not hide the effects drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    instances_.clear();
    for (const Item* item : items) {
        // Normals need the inverse transpose: under an uneven scale such as (2, 1, 1) the plain
        // matrix would tilt them off the surface. It is worked out here once per item and not at
        // each vertex.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item->model)));
        const float* m = glm::value_ptr(item->model);
        const float* n = glm::value_ptr(normal);
        // Each instance takes 16 + 9 + 5 = 30 floats. This order, kFloats and the offsets in
        // kAttributes must change together.
        instances_.insert(instances_.end(), m, m + 16);
        instances_.insert(instances_.end(), n, n + 9);
        instances_.insert(instances_.end(), {item->color.r, item->color.g, item->color.b, item->color.a,
                                             item->lit ? 1.0f : 0.0f});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        // At least doubles, so a slowly growing scene does not allocate anew each frame: with 1200
        // bytes in place and 1320 needed it goes to 2400. The old contents are lost, which is fine
        // as the data is uploaded in full just below.
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    constexpr size_t kFloats = 30;
    constexpr GLsizei kStride = kFloats * sizeof(float);
    // Runs of one shape in the given order; the attribute offsets move to each run's first
    // instance (a base instance needs GL 4.2).
    for (size_t first = 0; first < items.size();) {
        size_t last = first + 1;
        while (last < items.size() && items[last]->mesh == items[first]->mesh) ++last;
        const GpuMesh* mesh = items[first]->mesh;
        glBindVertexArray(mesh->vao);
        // In bytes: a run that starts at instance 10 begins at 10 x 30 x 4 = 1200.
        const size_t base = first * kFloats * sizeof(float);
        struct Attribute {
            GLuint location;
            GLint size;
            size_t offset;  // floats into the instance
        };
        // The locations match the layout in kLitVertex: 2 to 5 are the model's columns, 6 to 8 the
        // normal matrix's, 9 the colour and 10 the lighting switch.
        static const Attribute kAttributes[] = {{2, 4, 0},  {3, 4, 4},  {4, 4, 8},  {5, 4, 12}, {6, 3, 16},
                                                {7, 3, 19}, {8, 3, 22}, {9, 4, 25}, {10, 1, 29}};
        for (const Attribute& a : kAttributes) {
            glEnableVertexAttribArray(a.location);
            // Takes its data from the buffer bound to GL_ARRAY_BUFFER, still instanceVbo_, since
            // binding a vertex array does not change that. The pointer is stored in the mesh's
            // vertex array, so it has to be set again for each run.
            glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<void*>(base + a.offset * sizeof(float)));
            // Moves on once per instance; with the default of 0 it would move at every vertex.
            glVertexAttribDivisor(a.location, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(last - first));
        ++counts_.sceneDraws;
        counts_.sceneTriangles += static_cast<size_t>(mesh->indexCount / 3) * (last - first);
        counts_.shapes += last - first;
        first = last;
    }
    // Clearing depth obeys this mask: left off, the next camera's glClear would not reset the
    // depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the particles and trails this camera sees. The vertices are built anew for each camera,
// because the quads must face it. They are not sorted and are blended in the order they were
// collected.
void SceneRenderer::DrawEffects(engine::Camera& camera, const Matrix4x4& viewProjection) {
    const int mask = camera.cullingMask();
    // Each layer is one bit of the camera's mask: layer 3 is seen when bit 8 is set.
    auto seen = [mask](int layer) { return (mask & (1 << layer)) != 0; };
    std::vector<EffectVertex> triangles, lines;
    const engine::Quaternion rotation = camera.transform()->rotation();
    // The camera's own right and up axes in the world; quads spanned by them lie parallel to the
    // picture.
    const Vector3 right = rotation * Vector3(1, 0, 0), up = rotation * Vector3(0, 1, 0);
    for (const Particles& p : particles_) {
        if (!seen(p.layer)) continue;
        for (const auto& q : p.quads) {
            const Vector3 r = right * (q.size * 0.5f), u = up * (q.size * 0.5f);
            const Vector3 corners[4] = {q.position - r - u, q.position - r + u, q.position + r + u,
                                        q.position + r - u};
            // Two triangles, 0-1-2 and 0-2-3, share the diagonal from lower left to upper right.
            for (int i : {0, 1, 2, 0, 2, 3})
                triangles.push_back(
                    {corners[i].x, corners[i].y, corners[i].z, q.color.r, q.color.g, q.color.b, q.color.a});
        }
    }
    for (const Trail& t : trails_) {
        if (!seen(t.layer)) continue;
        // GL_LINES takes vertices in pairs, so inner points are written twice: three points give
        // two segments and four vertices.
        for (size_t i = 0; i + 1 < t.points.size(); ++i)
            for (size_t k : {i, i + 1})
                lines.push_back({t.points[k].x, t.points[k].y, t.points[k].z, t.colors[k].r, t.colors[k].g,
                                 t.colors[k].b, t.colors[k].a});
    }
    if (triangles.empty() && lines.empty()) return;
    effects_.Use();
    glUniformMatrix4fv(effectsViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(effectsTint_, tint_.r, tint_.g, tint_.b);
    glBindVertexArray(effectsVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectsVbo_);
    // Both kinds share one buffer, triangles first and lines straight after. The line draw
    // therefore starts at vertex triangles.size().
    const size_t bytes = (triangles.size() + lines.size()) * sizeof(EffectVertex);
    if (bytes > effectsCapacity_) {
        effectsCapacity_ = std::max(bytes, effectsCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectsCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(triangles.size() * sizeof(EffectVertex)),
                    triangles.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(triangles.size() * sizeof(EffectVertex)),
                    static_cast<GLsizeiptr>(lines.size() * sizeof(EffectVertex)), lines.data());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Effects are hidden by solid shapes in front of them but write no depth, so overlapping
    // particles do not cut each other off.
    glDepthMask(GL_FALSE);
    if (!triangles.empty()) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    if (!lines.empty())
        glDrawArrays(GL_LINES, static_cast<GLint>(triangles.size()), static_cast<GLsizei>(lines.size()));
    counts_.sceneDraws += (triangles.empty() ? 0 : 1) + (lines.empty() ? 0 : 1);
    counts_.sceneTriangles += triangles.size() / 3;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the collected scene as one camera sees it, into the camera's rectangle of the framebuffer.
// clearColor is true for the first camera on a target; later ones clear only depth, so they paint
// over the earlier picture without being hidden by its shapes.
void SceneRenderer::DrawCamera(engine::Camera& camera, GLuint fbo, bool clearColor) {
    engine::Rect r = camera.pixelRect();
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                  h = static_cast<GLsizei>(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(x, y, w, h);
    // glClear ignores the viewport, so the scissor keeps the clear inside this camera's rectangle.
    // It goes off again afterwards, or it would cut whatever is cleared or drawn next.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    if (clearColor) {
        // A texture keeps the background's alpha, so a picture shown over the interface (the
        // level-end camera's flying rewards) covers only what it draws; the screen stays opaque.
        const Color bg = camera.backgroundColor();
        glClearColor(bg.r, bg.g, bg.b, camera.targetTexture() ? bg.a : 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Matrix4x4 viewProjection = camera.projectionMatrix() * view;
    const Matrix4x4 projection = camera.projectionMatrix();
    const ViewVolume volume(viewProjection);
    const int mask = camera.cullingMask();
    opaque_.clear();
    transparent_.clear();
    for (Item& item : items_) {
        // The cheap tests come first: a layer the camera does not show, or a shape that has faded
        // out, never reaches the volume test and is not counted as culled.
        if ((mask & (1 << item.layer)) == 0 || item.color.a <= 0) continue;
        if (!fullDetail_ && !volume.Sees(item.centre, item.radius)) {
            ++counts_.culled;
            continue;
        }
        // A larger z is farther away here, and both sorts below rely on that.
        item.depth = (view * Vector4(item.centre, 1.0f)).z;
        // Detail follows the size on this camera's picture, so the same shape can be fine on the
        // screen and coarse in a small texture.
        const float pixels = ScreenDiameter(projection, static_cast<float>(h), item.depth, item.radius);
        item.mesh = &meshes_->Get(item.shape, fullDetail_ ? 0 : DetailFor(pixels));
        // Alpha within a thousandth of 1 counts as solid, so rounding in the fades does not push a
        // shape into the blended pass.
        if (item.color.a < 0.999f)
            transparent_.push_back(&item);
        else
            opaque_.push_back(&item);
    }
    // Far to near, so what is behind shows through what is in front.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item* a, const Item* b) { return a->depth > b->depth; });
    // One draw per shape and detail, whatever the materials: their colours and lighting travel with
    // each instance. Within a draw, near to far, so the depth test spares the shading of what is
    // hidden.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) {
        // Comparing mesh addresses serves only to bring equal meshes together; which mesh goes
        // first has no meaning.
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        // Equal depths fall back on the address in items_, the order of collection. std::sort is
        // not stable, so without this shapes at the same depth could swap from frame to frame and
        // flicker.
        return a->depth != b->depth ? a->depth < b->depth : a < b;
    });

    glEnable(GL_DEPTH_TEST);
    // At equal depth the later draw wins, so a transparent shape lying exactly on a solid one
    // still shows.
    glDepthFunc(GL_LEQUAL);
    // Both sides are drawn, and the vertex shader turns the normal to the eye. Flat shapes and
    // mirrored sprites depend on this.
    glDisable(GL_CULL_FACE);
    lit_.Use();
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vector3 eye = camera.transform()->position();
    glUniform3f(u_.cameraPosition, eye.x, eye.y, eye.z);
    const Color ambient = engine::RenderSettings::ambientLight();
    glUniform3f(u_.ambient, ambient.r, ambient.g, ambient.b);
    glUniform3f(u_.tint, tint_.r, tint_.g, tint_.b);
    const int lightCount = static_cast<int>(lights_.size());
    glUniform1i(u_.lightCount, lightCount);
    // The uniforms are separate arrays, so the lights' fields are split into three flat lists.
    std::vector<float> vectors, colors, ranges;
    for (const Light& l : lights_) {
        vectors.insert(vectors.end(), {l.vector.x, l.vector.y, l.vector.z, l.vector.w});
        colors.insert(colors.end(), {l.color.x, l.color.y, l.color.z});
        ranges.push_back(l.range);
    }
    // lightCount lies between 1 and kMaxLights: Collect adds a sun when the scene has no light and
    // stops at the maximum.
    glUniform4fv(u_.lightVector, lightCount, vectors.data());
    glUniform3fv(u_.lightColor, lightCount, colors.data());
    glUniform1fv(u_.lightRange, lightCount, ranges.data());
    const auto& fog = engine::RenderSettings::Active();
    // The enum's values must match the shader's tests: 1 linear, 2 exponential, 3 exponential
    // squared, and 0 for no fog. Linear fog from 10 to 30 leaves half the colour at distance 20.
    glUniform1i(u_.fogMode, fog.fog ? static_cast<int>(fog.fogMode) : 0);
    glUniform3f(u_.fogColor, fog.fogColor.r, fog.fogColor.g, fog.fogColor.b);
    glUniform3f(u_.fogParams, fog.fogStartDistance, fog.fogEndDistance, fog.fogDensity);

    // Solid shapes go first to fill the depth buffer, which then hides the blended shapes and
    // effects behind them.
    DrawItems(opaque_, false);
    DrawItems(transparent_, true);
    DrawEffects(camera, viewProjection);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
}

// Draws one frame: collects the scene, drops the buffers of lost textures, then draws the texture
// cameras and the screen cameras, each group from low depth to high. The counts start again from
// zero, so they cover this frame's cameras together.
void SceneRenderer::Draw(const FrameTarget& screen) {
    counts_ = {};
    Collect();
    // Render textures that are gone take their buffers with them.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.texture) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            // erase returns the next entry, so the iterator moves on by itself only when nothing
            // was removed.
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) {
        return a->depth() < b->depth();
    });
    // Instance ids of the textures cleared this frame. A second camera on the same texture then
    // draws over the first one's picture.
    std::vector<int> cleared;
    bool screenCleared = false;
    // What no camera covers stays black, as on the original platform.
    screen.Bind();
    // Covers the whole target before any camera narrows the clear to its own rectangle.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (engine::Camera* camera : cameras) {
        engine::RenderTexture* texture = camera->targetTexture();
        // Texture cameras go first whatever their depth, so the pictures are complete before the
        // screen's cameras are drawn.
        if (!texture) continue;
        // Called before each draw, so a texture that changed size gets new buffers in time.
        Target& t = TargetFor(*texture);
        const bool first =
            std::find(cleared.begin(), cleared.end(), texture->GetInstanceID()) == cleared.end();
        if (first) cleared.push_back(texture->GetInstanceID());
        DrawCamera(*camera, t.fbo, first);
    }
    for (engine::Camera* camera : cameras) {
        if (camera->targetTexture()) continue;
        DrawCamera(*camera, screen.framebuffer(), !screenCleared);
        screenCleared = true;
    }
    // DrawCamera leaves its own framebuffer and viewport set; this puts the screen's target back
    // for what is drawn next.
    screen.Bind();
}

}  // namespace desktop
