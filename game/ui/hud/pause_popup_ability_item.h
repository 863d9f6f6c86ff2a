#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Orvik::RuntimeFlow {
class Ability;
}
namespace Orvik::Data {
class AbilityData;
}

// One row of the pause popup's list: an ability the hero carries, with its icon, name and level.
class PausePopupAbilityItem : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("_icon", _icon);
        f("_name", _name);
        f("_level", _level);
    }

    // "LVL 1" for an ability without levels, else its own level.
    void Init(const Orvik::RuntimeFlow::Ability& ability, const Orvik::Data::AbilityData& data);

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _level;
};
