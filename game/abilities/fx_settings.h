#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/math/vector.h"
#include "game/data/fx_type.h"

namespace Orvik::RuntimeFlow {

// The occasion of an effect entry. Stored as numbers.
enum class FXClass : int {
    NONE = 0,  // never played
    ADD = 1,   // the ability was added or levelled up
    ADDITIVE_ADD = 2,
    USE = 3,
    PREVIEW = 4,  // the abilities screen's preview
    PREVIEW_ADD = 5,
    DASH = 6,
    BACKDASH = 7,
};
ENGINE_ENUM_NAMES(FXClass, NONE, ADD, ADDITIVE_ADD, USE, PREVIEW, PREVIEW_ADD, DASH, BACKDASH)

// Where on the hero an entry spawns.
enum class AddFxRootType : int {
    None = 0,
    Body = 1,
    Hands = 2,
    BodyRootUp = 3,
    Legs = 4,
    Head = 5,
    Weapon = 6
};
ENGINE_ENUM_NAMES(AddFxRootType, None, Body, Hands, BodyRootUp, Legs, Head, Weapon)

// The world axis an effect looks along when no rotation is given.
enum class FXOrientation : int { Z = 0, Y = 1, X = 2, MinusZ = 3, MinusY = 4, MinusX = 5 };
ENGINE_ENUM_NAMES(FXOrientation, Z, Y, X, MinusZ, MinusY, MinusX)

// Local: the effect rides its parent as a child. World: it follows the parent without being one.
enum class FXSpace : int { Local = 0, World = 1 };
ENGINE_ENUM_NAMES(FXSpace, Local, World)

// How an effect is placed against its parent.
struct TranslateContainer {
    FXOrientation orientation = FXOrientation::Z;
    FXSpace space = FXSpace::Local;
    engine::Vector3 offset{0, 0, 0};

    void Reflect(engine::Fields& f) {
        f("orientation", orientation);
        f("space", space);
        f("offset", offset);
    }
    // The orientation's world axis.
    engine::Vector3 Axis() const;
    // "orientation: Z, space: Local, offset: (0.00, 0.00, 0.00)"
    std::string ToString() const;
};

// A fixed rotation of an effect. `space` is shown to the editor but takes no part in placing.
struct RotateContainer {
    FXSpace space = FXSpace::Local;
    engine::Vector3 rotation{0, 0, 0};  // Euler degrees

    void Reflect(engine::Fields& f) {
        f("space", space);
        f("rotation", rotation);
    }
    // "space: Local, rotation: (0.00, 0.00, 0.00)"
    std::string ToString() const;
};

// One effect entry of an ability: which pooled effect plays on which part of the hero, for how
// long and on which occasion.
struct FXSettings {
    FXClass fxClass = FXClass::NONE;
    Orvik::FX::FXType fXType = Orvik::FX::FXType::None;
    float playTime = 2;  // seconds before the effect goes back to the pool
    AddFxRootType spawnRoot = AddFxRootType::Body;
    float yFxOffset = 0;  // height above the hero, for BodyRootUp
    TranslateContainer fxTranslate;
    bool specificRotation = false;
    RotateContainer fxRotation;

    void Reflect(engine::Fields& f) {
        f("fxClass", fxClass);
        f("fXType", fXType);
        f("playTime", playTime);
        f("spawnRoot", spawnRoot);
        f("yFxOffset", yFxOffset);
        f("fxTranslate", fxTranslate);
        f("specificRotation", specificRotation);
        f("fxRotation", fxRotation);
    }

    // Editor helpers.
    bool HasClass() const { return fxClass != FXClass::NONE; }
    bool NeedYSpawn() const { return spawnRoot == AddFxRootType::BodyRootUp; }
};

}  // namespace Orvik::RuntimeFlow
