#include "app/desktop/scene_renderer.h"

#include "app/desktop/frame_target.h"

namespace desktop {

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(const FrameTarget& screen) {
    screen.Bind();
    glClearColor(0.19f, 0.3f, 0.47f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

GLuint SceneRenderer::TextureOf(const engine::Object*) const { return 0; }

}  // namespace desktop
