/*
 * Turns an effect's orientation setting into a unit vector along a world axis, and writes the
 * placement and rotation settings out as text.
 */
#include "game/abilities/fx_settings.h"

#include "engine/core/format.h"

namespace Orvik::RuntimeFlow {

engine::Vector3 TranslateContainer::Axis() const {
    switch (orientation) {
        case FXOrientation::Z:
            return {0, 0, 1};
        case FXOrientation::Y:
            return {0, 1, 0};
        case FXOrientation::X:
            return {1, 0, 0};
        case FXOrientation::MinusZ:
            return {0, 0, -1};
        case FXOrientation::MinusY:
            return {0, -1, 0};
        case FXOrientation::MinusX:
            return {-1, 0, 0};
    }
    // Orientations are stored as numbers, so a value outside the enum can get here; it is treated
    // as Z.
    return {0, 0, 1};
}

std::string TranslateContainer::ToString() const {
    return engine::Format("orientation: {0}, space: {1}, offset: {2}", orientation, space, offset);
}

std::string RotateContainer::ToString() const {
    return engine::Format("space: {0}, rotation: {1}", space, rotation);
}

}  // namespace Orvik::RuntimeFlow
