/*
 * Draws a full-screen overlay describing the ad that the ad SDK service reports as on screen, and
 * nothing when there is no service or no ad. Draw asks for the current ad, sets the GL state, then
 * queues coloured rectangles with Rect and text quads with Label in one shared vertex list. Flush
 * uploads that list and empties it, so whatever is queued between two flushes is drawn with one
 * texture. Positions are pixels from the bottom left, which the vertex shader turns into clip
 * space.
 */
#include "app/desktop/ad_panel.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "app/desktop/text_cache.h"
#include "engine/core/application.h"
#include "platform/ads/ad_sdk.h"

namespace desktop {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A negative u marks a vertex as plain colour, so rectangles and text can go through the same
// program and their output does not depend on the texture bound at the time.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vUv.x < 0.0 ? vColor : texture(uTexture, vUv) * vColor;
}
)";

constexpr float kBackdrop[4] = {0.04f, 0.05f, 0.07f, 1.0f};
constexpr float kPanel[4] = {0.118f, 0.141f, 0.188f, 1.0f};  // #1E2430
constexpr float kGold[4] = {0.95f, 0.75f, 0.2f, 1.0f};
constexpr float kWhite[4] = {1, 1, 1, 1};
constexpr float kGrey[4] = {0.65f, 0.68f, 0.72f, 1};

}  // namespace

AdPanel::AdPanel(TextCache& text) : text_(text), program_("ad panel", kVertex, kFragment) {
    screenLocation_ = program_.Uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Attributes 0, 1 and 2 match the layout locations in kVertex. The vertex array records the
    // pointers together with vbo_, so Flush can replace the buffer's data without setting them
    // again.
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

AdPanel::~AdPanel() {
    // Needs the GL context to be current still, so the panel has to go before the context does.
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void AdPanel::Rect(float x0, float y0, float x1, float y1, const float (&c)[4]) {
    const float u = -1;  // no texture
    const Vertex v[6] = {{x0, y0, u, u, c[0], c[1], c[2], c[3]}, {x0, y1, u, u, c[0], c[1], c[2], c[3]},
                         {x1, y1, u, u, c[0], c[1], c[2], c[3]}, {x0, y0, u, u, c[0], c[1], c[2], c[3]},
                         {x1, y1, u, u, c[0], c[1], c[2], c[3]}, {x1, y0, u, u, c[0], c[1], c[2], c[3]}};
    vertices_.insert(vertices_.end(), v, v + 6);
}

void AdPanel::Label(const char* text, float x, float y, float size, const float (&c)[4]) {
    // Without a texture the label is left out, and shapes already queued wait for a later flush.
    const TextTexture* tex = text_.Get(text, size, 0, 1);
    if (!tex) return;
    // The texture may be rendered at another size than the one asked for. Rendered at 40 and asked
    // for at 60, k is 1.5 and a texture 200 wide covers 300 pixels.
    const float k = size / static_cast<float>(tex->renderedSize);
    const float w = static_cast<float>(tex->width) * k, h = static_cast<float>(tex->height) * k;
    const float x0 = x - w / 2, x1 = x + w / 2, y0 = y - h / 2, y1 = y + h / 2;
    // Texture rows run from the top.
    const Vertex v[6] = {{x0, y0, tex->u0, tex->v1, c[0], c[1], c[2], c[3]},
                         {x0, y1, tex->u0, tex->v0, c[0], c[1], c[2], c[3]},
                         {x1, y1, tex->u1, tex->v0, c[0], c[1], c[2], c[3]},
                         {x0, y0, tex->u0, tex->v1, c[0], c[1], c[2], c[3]},
                         {x1, y1, tex->u1, tex->v0, c[0], c[1], c[2], c[3]},
                         {x1, y0, tex->u1, tex->v1, c[0], c[1], c[2], c[3]}};
    // Shapes drawn so far go first: a text of its own texture (a full atlas) must not batch with them.
    Flush(text_.atlas());
    vertices_.insert(vertices_.end(), v, v + 6);
    Flush(tex->texture);
}

void AdPanel::Flush(GLuint texture) {
    // Lets callers flush without checking first: after one label, the next finds no shapes
    // pending.
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Writes to the buffer bound by Draw, so vao_ and vbo_ must be bound here.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void AdPanel::Draw(int width, int height) {
    const platform::AdSdk* sdk = engine::Application::FindService<platform::AdSdk>();
    const auto shown = sdk ? sdk->OnScreen() : std::nullopt;
    if (!shown) return;

    // Draw order alone decides what covers what here, so state left on by earlier drawing must not
    // hide or clip the overlay.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over an opaque 1 gives 0.5 + 0.5 =
    // 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    glUniform2f(screenLocation_, w, h);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);

    // Painted back to front: the backdrop hides the game, the panel lies on it, and the gold strip
    // covers the panel's top edge.
    Rect(0, 0, w, h, kBackdrop);
    Rect(w * 0.08f, h * 0.32f, w * 0.92f, h * 0.68f, kPanel);
    Rect(w * 0.08f, h * 0.665f, w * 0.92f, h * 0.68f, kGold);
    const bool rewarded = shown->kind == platform::AdOnScreen::Kind::RewardedVideo;
    // Text sizes are written for a height of 1920 pixels: at 960, unit is 0.5 and the 72 of the
    // title becomes 36.
    const float unit = h / 1920.0f;
    Label(rewarded ? "\u25B6 Rewarded video" : "Interstitial", w / 2, h * 0.6f, 72 * unit, kGold);
    Label(shown->placement.c_str(), w / 2, h * 0.53f, 44 * unit, kGrey);
    // Rounds up, so 4.2 shows as 5 and 0 appears only when the time is out. The small subtraction
    // keeps 3.0000001 at 3 instead of 4.
    const std::string left = std::to_string(static_cast<int>(std::ceil(shown->secondsLeft - 1e-6))) + " s";
    Label(left.c_str(), w / 2, h * 0.42f, 120 * unit, kWhite);
    // A drawn label has already flushed the rectangles. This matters when no label got a texture:
    // they would otherwise stay queued into the next frame.
    Flush(text_.atlas());
    glBindVertexArray(0);
}

}  // namespace desktop
