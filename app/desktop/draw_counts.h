#pragma once

#include <cstddef>

namespace desktop {

// What the last frame asked of the GPU: the figures that decide a software rasteriser's time,
// the same on a loaded machine as on an idle one.
struct DrawCounts {
    size_t sceneDraws = 0;
    size_t sceneTriangles = 0;
    size_t shapes = 0;  // shapes drawn, over all cameras
    size_t culled = 0;  // shapes a camera's layers would show but that lie outside its view
    size_t uiDraws = 0;
    size_t uiTriangles = 0;
};

}  // namespace desktop
