/*
 * Validates and stores a render texture's settings. The constructor and setters pass each value
 * through a check that returns it unchanged or throws, so a refused value never reaches a field.
 */
#include "engine/render/render_texture.h"

#include <string>

#include "engine/core/exception.h"

namespace engine {

namespace {
// Both ends are allowed: 1 and 16384 pass, 0 and 16385 throw.
int CheckSize(int v, const char* what) {
    if (v <= 0 || v > 16384)
        throw Exception(std::string("RenderTexture: ") + what + " " + std::to_string(v) +
                        " is not between 1 and 16384");
    return v;
}
int CheckDepth(int d) {
    if (d != 0 && d != 16 && d != 24 && d != 32)
        throw Exception("RenderTexture: depth " + std::to_string(d) + " is not 0, 16, 24 or 32");
    return d;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(CheckSize(width, "width")), height_(CheckSize(height, "height")), depth_(CheckDepth(depth)) {}

void RenderTexture::SetWidth(int width) {
    // The check runs before the assignment, so a throw leaves the old width in place.
    width_ = CheckSize(width, "width");
}
void RenderTexture::SetHeight(int height) {
    height_ = CheckSize(height, "height");
}
void RenderTexture::SetDepth(int depth) {
    depth_ = CheckDepth(depth);
}

void RenderTexture::SetAntiAliasing(int samples) {
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        throw Exception("RenderTexture: anti-aliasing " + std::to_string(samples) + " is not 1, 2, 4 or 8");
    antiAliasing_ = samples;
}

// Only sets the flag and cannot fail; calling it again is harmless, and Release clears it.
bool RenderTexture::Create() {
    created_ = true;
    return true;
}

}  // namespace engine
