#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace engine {

class Camera;
class Material;
class SpriteRenderer;

// Tween shortcuts for render models. A material or camera is its tween's target, so the tween
// dies with it; global shader values have no target and live across scene loads until done.
class RenderTweens {
public:
    static Tween Float(Material* material, const std::string& property, float to, float duration);
    static Tween Color(Material* material, const std::string& property, const engine::Color& to,
                       float duration);
    // The material's main colour ("_Color").
    static Tween Fade(Material* material, float alpha, float duration);
    static Tween GlobalFloat(const std::string& property, float to, float duration);
    static Tween GlobalColor(const std::string& property, const engine::Color& to, float duration);
    static Tween FieldOfView(Camera* camera, float to, float duration);
    static Tween Fade(SpriteRenderer* sprite, float alpha, float duration);
    static Tween Color(SpriteRenderer* sprite, const engine::Color& to, float duration);
};

}  // namespace engine
