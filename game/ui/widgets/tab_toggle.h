#pragma once

#include <string>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace Orvik::UI {

// One tab of a row of tabs: a toggle in the row's group, a localised title and a badge.
class TabToggle : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("_titleText", _titleText);
        f("_notification", _notification);
    }

    // Joins the row switched off with its badge hidden; `title` is a localisation key.
    void Init(const std::string& title, engine::ToggleGroup* toggleGroup);
    void ActivateTab(bool value);
    void ShowNotification(bool value);
    void SetColor(engine::Color color);

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Image> _notification;
    engine::Event<bool> OnActivateTab;
    engine::Ref<engine::Toggle> _toggle;

private:
    uint64_t listener_ = 0;
};

}  // namespace Orvik::UI
