/*
 * Holds one light's settings as plain values and keeps the light on the render system's drawn list
 * while it is enabled. The setters store what they get without clamping and notify nobody, so a
 * reader has to fetch current values through the getters. OnEnable and OnDisable share drawnSlot_,
 * which ties the removal to the earlier registration.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/color.h"

namespace engine {

class Fields;

enum class LightType : int { Spot = 0, Directional = 1, Point = 2, Area = 3 };
ENGINE_ENUM_NAMES(LightType, Spot, Directional, Point, Area)
enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };
ENGINE_ENUM_NAMES(LightShadows, None, Hard, Soft)

// A light for the front end's simple lighting; it shines along its object's forward axis.
class Light : public Behaviour {
public:
    Light() { receivesFrameCallbacks_ = false; }

    LightType type() const { return type_; }
    void SetType(LightType type) { type_ = type; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }
    float range() const { return range_; }
    void SetRange(float r) { range_ = r; }
    float spotAngle() const { return spotAngle_; }
    void SetSpotAngle(float degrees) { spotAngle_ = degrees; }
    LightShadows shadows() const { return shadows_; }
    void SetShadows(LightShadows s) { shadows_ = s; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

    // lightType, color, intensity, range, spotAngle, shadows, cullingMask
    void Reflect(Fields& f);

    void OnEnable() override;
    // Hands back the slot OnEnable registered with, and does nothing if no render system is found.
    void OnDisable() override;

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::white;
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::None;
    // All bits set, so the default mask excludes nothing.
    int cullingMask_ = ~0;
    // Runtime bookkeeping, left out of Reflect; -1 until the first OnEnable.
    int drawnSlot_ = -1;
};

}  // namespace engine
