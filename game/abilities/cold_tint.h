#pragma once

#include <vector>

namespace engine {
class Renderer;
}

namespace Orvik::RuntimeFlow {

class Enemy;

// The cold look of a frozen enemy: its body's shader values "_Saturation" and "_ModR/G/B" go from
// plain (1, 0, 0, 0) to these and back.
struct ColdTint {
    float saturation = 0.2f;
    float modR = -0.31f, modG = 0, modB = 0.31f;
    float changeTime = 1;  // seconds of scaled time, each way

    // Tweens every renderer of the body from `from` to `to` (0 plain, 1 frozen), each on its own
    // material; a renderer's removal ends its tween.
    void Tween(Enemy& enemy, float from, float to) const;
};

// The renderers the body draws with: the ragdoll's own list, else every renderer under it.
std::vector<engine::Renderer*> BodyRenderers(Enemy& enemy);

}  // namespace Orvik::RuntimeFlow
