/*
 * Holds the settings that describe how a sprite is drawn over a graphic's rectangle: which sprite,
 * how it covers the area and, for a partial fill, from where, which way and how far. The setters
 * here just store their value. Reflect hands the same fields to data directly, past the setters,
 * which is why a range is also enforced on reading.
 */
#pragma once

#include <string>

#include "engine/core/enum_names.h"
#include "engine/ui/graphic.h"

namespace engine {

// A sprite (by name) stretched, nine-sliced, tiled or partly filled over the rectangle.
class Image : public Graphic {
public:
    enum class Type : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    ENGINE_ENUM_NAMES_FRIEND(Type, Simple, Sliced, Tiled, Filled)
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    ENGINE_ENUM_NAMES_FRIEND(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
    // fillOrigin values by method (data gives fillOrigin as its number).
    enum class OriginHorizontal : int { Left = 0, Right = 1 };
    ENGINE_ENUM_NAMES_FRIEND(OriginHorizontal, Left, Right)
    enum class OriginVertical : int { Bottom = 0, Top = 1 };
    ENGINE_ENUM_NAMES_FRIEND(OriginVertical, Bottom, Top)
    enum class Origin360 : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };
    ENGINE_ENUM_NAMES_FRIEND(Origin360, Bottom, Right, Top, Left)

    void Reflect(Fields& f);

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // A plain int because its meaning depends on the fill method: 1 is Right for OriginHorizontal
    // and Origin360 but Top for OriginVertical. Changing the method leaves the number as it is, so
    // set both together.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    // 0..1, clamped (data may hold any number).
    float fillAmount() const { return fillAmount_ < 0 ? 0 : (fillAmount_ > 1 ? 1 : fillAmount_); }
    // Stores 1.7 as 1 and -0.2 as 0. The getter clamps again because Reflect exposes the raw
    // field.
    void SetFillAmount(float amount) { fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
