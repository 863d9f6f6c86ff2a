#include "app/desktop/fill_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace desktop {
namespace {

using engine::Vector2;
constexpr float kPi = std::numbers::pi_v<float>;

void AddQuad(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
}

// Where a ray from a point of the square leaves it.
Vector2 Exit(Vector2 p, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    constexpr float eps = 1e-6f;
    float t = std::numeric_limits<float>::max();
    if (c > eps) t = std::min(t, (1 - p.x) / c);
    if (c < -eps) t = std::min(t, -p.x / c);
    if (s > eps) t = std::min(t, (1 - p.y) / s);
    if (s < -eps) t = std::min(t, -p.y / s);
    if (t == std::numeric_limits<float>::max()) t = 0;
    return {std::clamp(p.x + c * t, 0.0f, 1.0f), std::clamp(p.y + s * t, 0.0f, 1.0f)};
}

// A sweep of `sweep` radians from `start` around `pivot` (sign -1: clockwise). Between two
// consecutive corners the square's edge is straight, so the corners' angles are the only extra
// points the fan needs to be exact.
void AddSweep(std::vector<Vector2>& out, Vector2 pivot, float start, float sweep, float sign) {
    if (sweep <= 0) return;
    std::vector<float> steps{0.0f, sweep};
    for (Vector2 corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        const Vector2 d = corner - pivot;
        if (std::abs(d.x) < 1e-6f && std::abs(d.y) < 1e-6f) continue;
        float phi = sign * (std::atan2(d.y, d.x) - start);
        phi = std::fmod(phi, 2 * kPi);
        if (phi < 0) phi += 2 * kPi;
        if (phi > 1e-5f && phi < sweep - 1e-5f) steps.push_back(phi);
    }
    std::sort(steps.begin(), steps.end());
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        out.push_back(pivot);
        out.push_back(Exit(pivot, start + sign * steps[i]));
        out.push_back(Exit(pivot, start + sign * steps[i + 1]));
    }
}

}  // namespace

std::vector<Vector2> FillGeometry::Triangles(engine::Image::FillMethod method, int origin, float amount,
                                             bool clockwise) {
    using Method = engine::Image::FillMethod;
    std::vector<Vector2> out;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0) return out;
    const float sign = clockwise ? -1.0f : 1.0f;
    switch (method) {
        case Method::Horizontal:
            if (origin == 1)
                AddQuad(out, 1 - amount, 0, 1, 1);
            else
                AddQuad(out, 0, 0, amount, 1);
            break;
        case Method::Vertical:
            if (origin == 1)
                AddQuad(out, 0, 1 - amount, 1, 1);
            else
                AddQuad(out, 0, 0, 1, amount);
            break;
        case Method::Radial90: {
            // Origins: bottom left, top left, top right, bottom right.
            static const Vector2 pivots[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            const int o = ((origin % 4) + 4) % 4;
            // Clockwise from the bottom left starts straight up; each origin turns it a quarter.
            float start = kPi / 2 - static_cast<float>(o) * kPi / 2;
            if (!clockwise) start -= kPi / 2;
            AddSweep(out, pivots[o], start, amount * kPi / 2, sign);
            break;
        }
        case Method::Radial180: {
            // Origins: bottom, left, top, right.
            static const Vector2 pivots[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const int o = ((origin % 4) + 4) % 4;
            float start = kPi - static_cast<float>(o) * kPi / 2;
            if (!clockwise) start -= kPi;
            AddSweep(out, pivots[o], start, amount * kPi, sign);
            break;
        }
        case Method::Radial360: {
            // Origins: bottom, right, top, left.
            const int o = ((origin % 4) + 4) % 4;
            const float start = -kPi / 2 + static_cast<float>(o) * kPi / 2;
            AddSweep(out, {0.5f, 0.5f}, start, amount * 2 * kPi, sign);
            break;
        }
    }
    return out;
}

}  // namespace desktop
