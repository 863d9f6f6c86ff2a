#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <vector>

#include "app/desktop/draw_counts.h"
#include "app/desktop/gl_program.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/render/render_texture.h"

namespace engine {
class Camera;
class Component;
class GameObject;
class Object;
}  // namespace engine

namespace desktop {

class FrameTarget;
class MeshLibrary;

// Draws the loaded scenes' render models as every enabled camera sees them, cameras in the order
// of their depth: meshes (primitives, and other meshes as boxes over their bounds) and sprites in
// their material colours with simple lighting (the scene's lights, or a sun when it has none, and
// its ambient colour), fog from the render settings, transparency from the colour's alpha and
// "_DissolveValue" (0 whole, 1 gone), the world tint of "_GlobalShadeValueR/G/B"; particles as
// small quads facing the camera and trails as lines. Shaders whose name says "Unlit" are not lit.
// The first camera to draw into a target clears it to its background colour; later ones keep the
// picture and clear only depth. Cameras with a render texture draw into it first, and raw images
// show it.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw(const FrameTarget& screen);
    // The GL texture a render texture was drawn into; 0 for anything else.
    GLuint TextureOf(const engine::Object* object) const;
    // The last Draw's figures (its scene fields).
    const DrawCounts& counts() const { return counts_; }
    // Every shape at its finest detail and none culled, to compare with.
    void SetFullDetail(bool full) { fullDetail_ = full; }

    // What one frame collected, for each camera to draw.
    struct Item;
    struct Light;
    struct Particles;
    struct Trail;

private:
    struct Target {
        engine::Ref<engine::RenderTexture> texture;
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    void Collect();
    // One enabled renderer, particle system or light, into this frame's lists.
    void CollectDrawn(engine::Component* c);
    void Add(Item& item);
    Target& TargetFor(engine::RenderTexture& texture);
    void DrawCamera(engine::Camera& camera, GLuint fbo, bool clearColor);
    void DrawItems(const std::vector<const Item*>& items, bool transparent);
    void DrawEffects(engine::Camera& camera, const engine::Matrix4x4& viewProjection);

    std::unique_ptr<MeshLibrary> meshes_;
    GlProgram lit_;
    GlProgram effects_;
    struct {
        GLint viewProjection, cameraPosition, ambient, lightCount, lightVector, lightColor, lightRange, tint,
            fogMode, fogColor, fogParams;
    } u_{};
    GLint effectsViewProjection_ = -1, effectsTint_ = -1;
    GLuint effectsVao_ = 0, effectsVbo_ = 0;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<float> instances_;
    size_t effectsCapacity_ = 0;
    std::map<int, Target> targets_;

    std::vector<Item> items_;
    std::vector<const Item*> opaque_, transparent_;  // what the current camera draws
    std::vector<Light> lights_;
    std::vector<Particles> particles_;
    std::vector<Trail> trails_;
    engine::Color tint_;
    DrawCounts counts_;
    bool fullDetail_ = false;
};

}  // namespace desktop
