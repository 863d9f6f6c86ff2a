#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/ability_data.h"
#include "game/data/superpower_data.h"

namespace Orvik::UI {

// The small cards a bundle card fills with what the bundle holds. Each label is optional.

// A bundle's single ability: its icon and title.
class AbilityPurchaseInfoCard : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("ability", ability);
        f("abilityName", abilityName);
    }
    void Init(Orvik::Data::AbilityData::ItemID id);

    engine::Ref<engine::Image> ability;
    engine::Ref<engine::Text> abilityName;
};

// A bundle's several abilities: child i of the root shows the icon of ability i; the children
// past the list are switched off.
class AbilityPackPurchaseInfoCard : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("abilityPackRoot", abilityPackRoot); }
    void Init(const std::vector<Orvik::Data::AbilityData::ItemID>& ids);

    engine::Ref<engine::GameObject> abilityPackRoot;
};

// A bundle's superpower: its icon and title, with the record's fall-backs.
class SuperpowerPurchaseInfoCard : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("superpower", superpower);
        f("superpowerName", superpowerName);
    }
    void Init(Orvik::Data::SuperpowerData::ItemID id);

    engine::Ref<engine::Image> superpower;
    engine::Ref<engine::Text> superpowerName;
};

}  // namespace Orvik::UI
