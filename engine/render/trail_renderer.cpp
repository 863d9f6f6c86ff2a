/*
 * Maintains a trail of world-space points, each stamped with its time of birth. Awake registers
 * the renderer with the render system; each Advance then moves a private clock, drops expired
 * points, may add one at the object's position and may destroy the object. Ages depend only on the
 * time passed to Advance.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {

void TrailRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("time", time);
    f("minVertexDistance", minVertexDistance);
    f("emitting", emitting);
    f("autodestruct", autodestruct);
    f("widthMultiplier", widthMultiplier);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("colorGradient", colorGradient);
}

void TrailRenderer::Awake() {
    detail::RenderSystem::Get().AddSimulated(*this);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[index].position : Vector3(0);
}

void TrailRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) points_[index].position = position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
    std::vector<Vector3> out;
    for (auto& p : points_) out.push_back(p.position);
    return out;
}

void TrailRenderer::SetPositions(const std::vector<Vector3>& positions) {
    // resize stamps only the added entries with the current clock; entries already there keep
    // their birth time.
    points_.resize(positions.size(), Point{Vector3(0), clock_});
    for (size_t i = 0; i < positions.size(); ++i) points_[i].position = positions[i];
}

void TrailRenderer::AddPosition(const Vector3& position) {
    points_.push_back({position, clock_});
    hadPoints_ = true;
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    // Starting from the first point keeps the world origin out of the box.
    Bounds b(points_[0].position, Vector3(0));
    for (auto& p : points_) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

void TrailRenderer::Advance(float deltaTime) {
    clock_ += deltaTime;
    // With a time of 5, a point born at clock 2 goes once the clock reaches 7. Expiry runs before
    // emission, so a trail that has just emptied gets a new point at once.
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [this](const Point& p) { return clock_ - p.born >= time; }),
                  points_.end());
    if (emitting) {
        const Vector3 here = transform()->position();
        if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance)
            AddPosition(here);
    }
    // An emitting trail is never empty here, so this fires only with emission off; hadPoints_
    // spares an object whose trail has not started.
    if (autodestruct && hadPoints_ && points_.empty()) Destroy(gameObject());
}

}  // namespace engine
