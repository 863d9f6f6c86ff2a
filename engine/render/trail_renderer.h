#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

// A ribbon behind a moving object: while emitting, a point is added (world space) whenever the
// object has moved `minVertexDistance` from the last one; points older than `time` seconds go.
// It advances in phase 7 by scaled frame time.
class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;  // destroy the object once the trail has emptied after drawing
    float widthMultiplier = 1.0f;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Gradient colorGradient;

    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    // Out-of-range indices are ignored.
    void SetPosition(int index, const Vector3& position);
    std::vector<Vector3> GetPositions() const;
    // Points keep their ages by index; extra points are new.
    void SetPositions(const std::vector<Vector3>& positions);
    void AddPosition(const Vector3& position);
    void Clear() { points_.clear(); }

    Bounds bounds() const override;
    // the renderer's, then time, minVertexDistance, emitting, autodestruct, widthMultiplier,
    // startWidth, endWidth, colorGradient
    void Reflect(Fields& f);

    void Advance(float deltaTime);
    void Awake() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;
    double clock_ = 0;
    bool hadPoints_ = false;
};

}  // namespace engine
