#pragma once

#include <epoxy/gl.h>

#include <vector>

#include "app/desktop/gl_program.h"

namespace desktop {

class TextCache;

// The ad a phone would show full screen while the ad SDK stand-in has one open: a dark panel over
// the game with the ad's kind, its placement and the seconds left. Nothing while no ad is open.
class AdPanel {
public:
    explicit AdPanel(TextCache& text);
    ~AdPanel();
    AdPanel(const AdPanel&) = delete;
    AdPanel& operator=(const AdPanel&) = delete;

    // Into the bound framebuffer of the given size (pixels).
    void Draw(int width, int height);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    void Rect(float x0, float y0, float x1, float y1, const float (&color)[4]);
    // Centred on x, its middle at y; size in pixels.
    void Label(const char* text, float x, float y, float size, const float (&color)[4]);
    void Flush(GLuint texture);

    TextCache& text_;
    GlProgram program_;
    GLint screenLocation_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace desktop
