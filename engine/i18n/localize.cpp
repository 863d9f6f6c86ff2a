/*
 * Looks up the term and sets the result on the object's Text; an empty term or absent Text changes
 * nothing.
 */
#include "engine/i18n/localize.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/i18n/localisation.h"
#include "engine/ui/text.h"

namespace engine {

void Localize::Reflect(Fields& f) {
    f("term", term);
}

void Localize::OnLocalize() {
    if (term.empty()) return;
    if (Text* text = gameObject()->GetComponent<Text>()) text->SetText(Localisation::GetTranslation(term));
}

}  // namespace engine
