/*
 * Fills one ability row from two sources: the data record gives the icon and title, and the live
 * ability gives the level. Each widget is tested on its own, so a row that lacks one still gets
 * the others.
 */
#include "game/ui/hud/pause_popup_ability_item.h"

#include <string>

#include "engine/core/format.h"
#include "engine/i18n/localisation.h"
#include "game/abilities/ability.h"
#include "game/abilities/i_stackable_ability.h"
#include "game/data/ability_data.h"
#include "game/data/base_data.h"

void PausePopupAbilityItem::Init(const Orvik::RuntimeFlow::Ability& ability,
                                 const Orvik::Data::AbilityData& data) {
    if (engine::Image* icon = _icon.get())
        icon->SetSprite(data.Icon.empty() ? Orvik::Data::BaseData::kIconNotFound : data.Icon);
    if (engine::Text* name = _name.get()) {
        // The title is a text key; a title that names none shows as it is.
        std::string title = data.Title.empty() ? std::string("[Title not filled]") : data.Title;
        if (std::string translated; engine::Localisation::TryGetTranslation(title, translated))
            title = translated;
        name->SetText(title);
    }
    // The cast gives null for an ability that is not an IStackableAbility, and that null selects
    // the fixed text.
    const auto* levelled = dynamic_cast<const Orvik::RuntimeFlow::IStackableAbility*>(&ability);
    if (engine::Text* level = _level.get())
        level->SetText(levelled ? engine::Format("LVL {0}", levelled->Level()) : std::string("LVL 1"));
}
