#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <vector>

#include "app/desktop/gl_program.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {
class Object;
}

namespace desktop {

class TextCache;

// Draws the UI canvas from the engine's draw list, bottom to top: images as rectangles in their
// colour times their sprite's stand-in colour (filled images as the part that shows), raw images
// as their texture (a render texture a camera drew, or the clip a video player shows in it) or a
// stand-in colour, texts through the font cache. Items
// clipped by masks draw inside their clip rectangle (scissor).
class UIRenderer {
public:
    // The GL texture that shows an object (a render texture), or 0 when the object is none.
    using TextureLookup = std::function<GLuint(const engine::Object*)>;

    explicit UIRenderer(TextCache& text);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void SetTextureLookup(TextureLookup lookup) { lookup_ = std::move(lookup); }
    // Into the bound framebuffer of the given size (pixels).
    void Draw(const std::vector<engine::UIDrawItem>& items, int width, int height);
    // The last Draw's calls and triangles.
    size_t draws() const { return draws_; }
    size_t triangles() const { return vertices_.size() / 3; }

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Batch {
        GLuint texture;
        bool scissor;
        GLint sx, sy;
        GLsizei sw, sh;
        GLint first;
        GLsizei count;
    };
    void AddItem(const engine::UIDrawItem& item);
    void Emit(GLuint texture, const Vertex* vertices, size_t count);

    TextCache& text_;
    TextureLookup lookup_;
    GlProgram program_;
    GLint screenLocation_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    size_t capacity_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    size_t draws_ = 0;
    // Scissor of the item being added.
    bool scissor_ = false;
    GLint sx_ = 0, sy_ = 0;
    GLsizei sw_ = 0, sh_ = 0;
};

}  // namespace desktop
