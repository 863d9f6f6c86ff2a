#pragma once

#include "engine/math/vector.h"

namespace engine {

class Fields;

// An axis-aligned rectangle: position is the minimum corner, size may be negative only when built
// so. Used for UI rectangles (local units) and screen areas (pixels, origin bottom left).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr float xMin() const { return width < 0 ? x + width : x; }
    constexpr float yMin() const { return height < 0 ? y + height : y; }
    constexpr float xMax() const { return width < 0 ? x : x + width; }
    constexpr float yMax() const { return height < 0 ? y : y + height; }

    // Edges count as inside.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // The common part; zero size when they do not meet.
    constexpr Rect Intersection(const Rect& o) const {
        const float x0 = xMin() > o.xMin() ? xMin() : o.xMin();
        const float y0 = yMin() > o.yMin() ? yMin() : o.yMin();
        const float x1 = xMax() < o.xMax() ? xMax() : o.xMax();
        const float y1 = yMax() < o.yMax() ? yMax() : o.yMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
    }

    constexpr bool operator==(const Rect&) const = default;

    // {"x": 0, "y": 0, "width": 1, "height": 1}
    void Reflect(Fields& f);
};

}  // namespace engine
