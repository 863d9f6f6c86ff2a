#pragma once

#include <epoxy/gl.h>

namespace engine {
class Object;
}

namespace desktop {

class FrameTarget;

// Draws the loaded scenes' render models as every enabled camera sees them.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Cameras with a render texture first, then the screen's, into `screen`.
    void Draw(const FrameTarget& screen);
    // The GL texture a render texture was drawn into; 0 for anything else.
    GLuint TextureOf(const engine::Object* object) const;
};

}  // namespace desktop
