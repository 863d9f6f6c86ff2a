#pragma once

#include "engine/core/object.h"

namespace engine {

// A texture a camera draws into and a raw image shows. Sizes are whole pixels above 0, the depth
// buffer 0, 16, 24 or 32 bits and anti-aliasing 1, 2, 4 or 8 samples; other values are refused
// with an engine::Exception naming the value.
class RenderTexture : public Object {
public:
    RenderTexture(int width, int height, int depth = 24);

    int width() const { return width_; }
    void SetWidth(int width);
    int height() const { return height_; }
    void SetHeight(int height);
    int depth() const { return depth_; }
    void SetDepth(int depth);
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples);

    // The front end makes the GPU texture when it first draws into it; headless this only flags.
    bool Create();
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }

private:
    int width_;
    int height_;
    int depth_;
    int antiAliasing_ = 1;
    bool created_ = false;
};

}  // namespace engine
