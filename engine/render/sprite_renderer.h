#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace engine {

// A flat picture in the object's x-y plane, `size` world units large, centred on the object.
class SpriteRenderer : public Renderer {
public:
    // The sprite's name, as the front end knows it.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }
    Vector2 size() const { return size_; }
    void SetSize(const Vector2& size) { size_ = size; }

    Bounds bounds() const override;
    void Reflect(Fields& f);  // the renderer's, then sprite, color, flipX, flipY, size

private:
    std::string sprite_;
    Color color_ = Color::white;
    bool flipX_ = false;
    bool flipY_ = false;
    Vector2 size_{1, 1};
};

}  // namespace engine
