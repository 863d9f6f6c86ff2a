/*
 * Writes the player's level into a translated template on both ways of showing the screen, each
 * time after the base class has done its part.
 */
#include "game/ui/widget_level.h"

#include <string>
#include <utility>

#include "engine/i18n/localisation.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

void WidgetLevel::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    Fill();
}

void WidgetLevel::ShowInstant() {
    Screen::ShowInstant();
    Fill();
}

void WidgetLevel::Fill() {
    engine::Text* text = label.get();
    if (!text) return;
    std::string shown = engine::Localisation::GetTranslation("common_level");
    // A saved level of 4 is displayed as 5.
    const std::string number = std::to_string(Inventory::Instance()->completion.Value().level + 1);
    // Replaces every 7-character placeholder; the search resumes behind the inserted digits, so a
    // match at 6 filled with "12" continues from 8.
    for (size_t at = shown.find("%VALUE%"); at != std::string::npos;
         at = shown.find("%VALUE%", at + number.size()))
        shown.replace(at, 7, number);
    text->SetText(shown);
}

}  // namespace Orvik::UI
