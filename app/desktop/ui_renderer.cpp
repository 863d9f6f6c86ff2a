/*
 * Draws a list of UI items as coloured triangles in screen pixels, in list order. AddItem turns an
 * item into corner points, a clip rectangle and a colour, picks the form for a text, raw image,
 * filled image or plain quad, and hands the vertices to Emit, which joins them to the last batch
 * when the state matches. Draw runs this for the whole list first, then uploads the vertices at
 * once and issues one draw call per batch. Texts come from the shared TextCache, whose textures
 * must live until Draw returns.
 */
#include "app/desktop/ui_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/desktop/fill_geometry.h"
#include "app/desktop/sprite_palette.h"
#include "app/desktop/text_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_camera_bridge.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/video/video_player.h"

namespace desktop {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Positions are pixels from the lower left corner: on a screen 1920 wide, x = 960 becomes 0 in
// clip space, the middle.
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

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // Shapes without a texture carry a negative coordinate and skip the fetch.
    fragColor = vUv.x < 0.0 ? vColor : texture(uTexture, vUv) * vColor;
}
)";

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A point of the item's quad from unit-square coordinates (0,0 lower left).
struct Frame {
    // ex and ey run along the bottom and left edges in pixels, so At also holds for rotated items;
    // values outside 0 to 1 lie beyond the quad.
    Vector2 origin, ex, ey;
    Vector2 At(float u, float v) const { return origin + ex * u + ey * v; }
};

}  // namespace

UIRenderer::UIRenderer(TextCache& text) : text_(text), program_("ui", kVertex, kFragment) {
    screenLocation_ = program_.Uniform("uScreen");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the attribute layout and the buffer bound at each pointer call, so
    // both are bound first. Locations 0 to 2 match the inputs of kVertex.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
}

UIRenderer::~UIRenderer() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Appends the vertices and extends the last batch if texture and clip are the same, else starts a
// new one. Only the last batch is considered: joining an earlier one would change the order in
// which blended items cover each other.
void UIRenderer::Emit(GLuint texture, const Vertex* vertices, size_t count) {
    if (count == 0) return;
    const GLint first = static_cast<GLint>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        const bool sameClip =
            last.scissor == scissor_ &&
            (!scissor_ || (last.sx == sx_ && last.sy == sy_ && last.sw == sw_ && last.sh == sh_));
        if (last.texture == texture && sameClip) {
            last.count += static_cast<GLsizei>(count);
            return;
        }
    }
    batches_.push_back({texture, scissor_, sx_, sy_, sw_, sh_, first, static_cast<GLsizei>(count)});
}

void UIRenderer::AddItem(const engine::UIDrawItem& item) {
    engine::Graphic* graphic = item.graphic.get();
    // Checked first, so that a hidden text is never drawn into the text cache.
    if (!graphic || !item.visible || item.color.a <= 0) return;

    std::array<Vector2, 4> corners;
    if (item.screenSpace) {
        for (size_t i = 0; i < 4; ++i) corners[i] = {item.corners[i].x, item.corners[i].y};
    } else {
        // Camera and world canvases: their corners are world points, seen through the camera.
        const engine::CanvasCameraBridge* bridge = engine::CanvasCameraBridge::Current();
        engine::Canvas* canvas = item.canvas.get();
        const engine::Component* camera = canvas ? canvas->eventCamera() : nullptr;
        if (!bridge || !camera) return;
        for (size_t i = 0; i < 4; ++i) {
            const Vector3 s = bridge->WorldToScreenPoint(*camera, item.corners[i]);
            // One corner at or behind the camera drops the whole item, as such a point has no
            // usable screen position.
            if (s.z <= 0) return;
            corners[i] = {s.x, s.y};
        }
    }

    scissor_ = item.clipped;
    if (scissor_) {
        // Rounded outwards to whole pixels, so partly covered ones stay: 10.4 to 20.2 becomes 10
        // to 21, a width of 11.
        const float x0 = std::floor(item.clipRect.xMin()), y0 = std::floor(item.clipRect.yMin());
        const float x1 = std::ceil(item.clipRect.xMax()), y1 = std::ceil(item.clipRect.yMax());
        if (x1 <= x0 || y1 <= y0) return;
        sx_ = static_cast<GLint>(x0);
        sy_ = static_cast<GLint>(y0);
        sw_ = static_cast<GLsizei>(x1 - x0);
        sh_ = static_cast<GLsizei>(y1 - y0);
    }

    // Lower left, upper left, upper right, lower right.
    const Frame frame{corners[0], corners[3] - corners[0], corners[1] - corners[0]};
    // Two triangles, 0-1-2 and 0-2-3. Positions, coordinates and colours must all come in the
    // corner order above.
    auto quad = [&](GLuint texture, const std::array<Vector2, 4>& p, const std::array<Vector2, 4>& uv,
                    const std::array<Color, 4>& c) {
        const Vertex v[6] = {
            {p[0].x, p[0].y, uv[0].x, uv[0].y, c[0].r, c[0].g, c[0].b, c[0].a},
            {p[1].x, p[1].y, uv[1].x, uv[1].y, c[1].r, c[1].g, c[1].b, c[1].a},
            {p[2].x, p[2].y, uv[2].x, uv[2].y, c[2].r, c[2].g, c[2].b, c[2].a},
            {p[0].x, p[0].y, uv[0].x, uv[0].y, c[0].r, c[0].g, c[0].b, c[0].a},
            {p[2].x, p[2].y, uv[2].x, uv[2].y, c[2].r, c[2].g, c[2].b, c[2].a},
            {p[3].x, p[3].y, uv[3].x, uv[3].y, c[3].r, c[3].g, c[3].b, c[3].a},
        };
        Emit(texture, v, 6);
    };
    // Untextured shapes go with the text atlas bound, so they batch with the texts; their
    // negative coordinates tell the shader not to sample.
    const GLuint white = text_.atlas();
    const Vector2 w(-1, -1);
    const std::array<Vector2, 4> whiteUv{w, w, w, w};

    if (auto* text = dynamic_cast<engine::Text*>(graphic)) {
        const float pixelWidth = glm::length(frame.ex), pixelHeight = glm::length(frame.ey);
        if (pixelWidth <= 0 || pixelHeight <= 0) return;
        engine::RectTransform* rt = graphic->rectTransform();
        const float localWidth = rt ? rt->rect().width : 0;
        // Pixels per local unit: a rect 200 wide that spans 300 pixels gives 1.5. Without a local
        // width the canvas scale factor stands in.
        float scale = localWidth > 0 ? pixelWidth / localWidth : 1.0f;
        if (!(localWidth > 0) && item.canvas) scale = item.canvas->scaleFactor();
        // The alignment counts across and then down from the top left: 5 is column 2, row 1, so
        // right and middle.
        const int anchor = static_cast<int>(text->alignment());
        const int column = anchor % 3, row = anchor / 3;
        const TextTexture* tex = text_.Get(text->text(), text->fontSize() * scale, pixelWidth, column);
        if (!tex) return;
        // Brings the drawn step back to the exact size: wanted 30, drawn at 32, k = 0.9375. A
        // texture 160 wide then covers 150 pixels; on an item 300 wide tw = 0.5, so a centred text
        // starts at u0 = 0.25.
        const float k = text->fontSize() * scale / static_cast<float>(tex->renderedSize);
        const float tw = static_cast<float>(tex->width) * k / pixelWidth;
        const float th = static_cast<float>(tex->height) * k / pixelHeight;
        const float u0 = column == 0 ? 0.0f : (column == 1 ? (1 - tw) / 2 : 1 - tw);
        // v runs upwards, so the top row starts at 1 - th. A text taller than its item makes this
        // negative and runs out at the bottom.
        const float v0 = row == 0 ? 1 - th : (row == 1 ? (1 - th) / 2 : 0.0f);
        const std::array<Vector2, 4> p{frame.At(u0, v0), frame.At(u0, v0 + th), frame.At(u0 + tw, v0 + th),
                                       frame.At(u0 + tw, v0)};
        // Texture rows run from the top.
        const std::array<Vector2, 4> uv{Vector2(tex->u0, tex->v1), Vector2(tex->u0, tex->v0),
                                        Vector2(tex->u1, tex->v0), Vector2(tex->u1, tex->v1)};
        std::array<Color, 4> c{item.color, item.color, item.color, item.color};
        if (text->enableVertexGradient()) {
            const auto& g = text->colorGradient();
            c = {Multiply(item.color, g.bottomLeft), Multiply(item.color, g.topLeft),
                 Multiply(item.color, g.topRight), Multiply(item.color, g.bottomRight)};
        }
        quad(tex->texture, p, uv, c);
        return;
    }

    if (auto* raw = dynamic_cast<engine::RawImage*>(graphic)) {
        // 0 means no real texture: without a lookup function, or when it finds none, the branches
        // below draw a colour instead.
        const GLuint texture = lookup_ ? lookup_(raw->texture().get()) : 0;
        const std::array<Vector2, 4> p{frame.At(0, 0), frame.At(0, 1), frame.At(1, 1), frame.At(1, 0)};
        if (texture) {
            const engine::Rect r = raw->uvRect();
            const std::array<Vector2, 4> uv{Vector2(r.xMin(), r.yMin()), Vector2(r.xMin(), r.yMax()),
                                            Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin())};
            quad(texture, p, uv, {item.color, item.color, item.color, item.color});
        } else if (const auto* video = platform::VideoPlayer::ShowingOn(raw->texture().get())) {
            // No video files: a clip is the colour its name stands for, with a light band that
            // sweeps across once every three seconds of its time.
            const Color c = Multiply(item.color, SpritePalette::ColorOf(video->clip()));
            quad(white, p, whiteUv, {c, c, c, c});
            // Runs from -0.15 to 1, so the band, 0.15 wide, slides in and out at the edges: at 1.5
            // seconds u0 = 0.5 * 1.15 - 0.15 = 0.425.
            const float u0 = static_cast<float>(std::fmod(video->time() / 3.0, 1.0)) * 1.15f - 0.15f;
            const float a = std::max(u0, 0.0f), b = std::min(u0 + 0.15f, 1.0f);
            const Color band = Multiply(item.color, Color(1, 1, 1, 0.35f));
            if (b > a)
                quad(white, {frame.At(a, 0), frame.At(a, 1), frame.At(b, 1), frame.At(b, 0)}, whiteUv,
                     {band, band, band, band});
        } else {
            std::string name = raw->textureName();
            if (name.empty() && raw->texture()) name = raw->texture()->name();
            const Color c = Multiply(item.color, SpritePalette::ColorOf(name));
            quad(white, p, whiteUv, {c, c, c, c});
        }
        return;
    }

    // Graphics that are neither text nor raw image end here; one that is not an Image keeps the
    // item's colour untinted.
    Color c = item.color;
    auto* image = dynamic_cast<engine::Image*>(graphic);
    if (image) c = Multiply(c, SpritePalette::ColorOf(image->sprite()));
    if (image && image->type() == engine::Image::Type::Filled) {
        const auto triangles = FillGeometry::Triangles(image->fillMethod(), image->fillOrigin(),
                                                       image->fillAmount(), image->fillClockwise());
        // The triangles come in unit-square coordinates and their number varies; an empty list
        // adds nothing, as Emit returns on a zero count.
        std::vector<Vertex> v;
        v.reserve(triangles.size());
        for (const Vector2& t : triangles) {
            const Vector2 p = frame.At(t.x, t.y);
            v.push_back({p.x, p.y, w.x, w.y, c.r, c.g, c.b, c.a});
        }
        Emit(white, v.data(), v.size());
        return;
    }
    quad(white, {frame.At(0, 0), frame.At(0, 1), frame.At(1, 1), frame.At(1, 0)}, whiteUv, {c, c, c, c});
}

void UIRenderer::Draw(const std::vector<engine::UIDrawItem>& items, int width, int height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    batches_.clear();
    draws_ = 0;
    for (const auto& item : items) AddItem(item);
    if (vertices_.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own, so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenLocation_, static_cast<float>(width), static_cast<float>(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // At least doubles, so a slowly growing UI does not reallocate every frame: 7000 bytes
        // after a capacity of 6000 make it 12000. It does not shrink again.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    for (const Batch& b : batches_) {
        if (b.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.sx, b.sy, b.sw, b.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    draws_ = batches_.size();
    // A clip left on would also limit later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace desktop
