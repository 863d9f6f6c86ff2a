/*
 * Owns an offscreen framebuffer with a colour and a depth-stencil renderbuffer, and copies its
 * picture to the window or into memory. Resize has to come before Bind, BlitToWindow and
 * ReadPixels: until then the framebuffer id is 0, which GL takes as the window's own. The GL
 * context must be current throughout, in the destructor too.
 */
#include "app/desktop/frame_target.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace desktop {

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed ids make a second Release do nothing and tell Resize that it has to build.
    fbo_ = color_ = depth_ = 0;
}

void FrameTarget::Resize(int width, int height) {
    // A framebuffer whose attachments have no area is incomplete, so sizes below 1 become 1.
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // Makes it cheap to call before each frame; buffers are rebuilt only for a new size.
    if (fbo_ && width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Checked while still bound. The window's framebuffer is bound again before the throw, so a
    // failure does not leave this one in place.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the frame buffer of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " is incomplete (status " + std::to_string(status) +
                                 ")");
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied. When the sizes differ the picture is stretched, without smoothing.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::ReadPixels() const {
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows must follow each other without padding, as the buffer is sized for exactly width * 4
    // bytes a row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<uint8_t> topDown(bottomUp.size());
    // GL hands over the bottom row first: with a height of 3, output row 0 comes from input row 2.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
    return topDown;
}

}  // namespace desktop
