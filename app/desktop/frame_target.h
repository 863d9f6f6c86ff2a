#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace desktop {

// The frame is drawn into this offscreen colour + depth buffer, then copied to the window. The
// screenshot reads it back, so a hidden or absent window never changes the picture.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)creates the buffers when the size changed. Throws std::runtime_error when the driver
    // refuses the framebuffer.
    void Resize(int width, int height);
    void Bind() const;
    // Copies the picture into the window's framebuffer, of the given size.
    void BlitToWindow(int windowWidth, int windowHeight) const;
    // RGBA rows from the top.
    std::vector<uint8_t> ReadPixels() const;

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint framebuffer() const { return fbo_; }

private:
    void Release();
    int width_ = 0;
    int height_ = 0;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

}  // namespace desktop
