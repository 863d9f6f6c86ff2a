#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "game/meta/widget_progression_level.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The main menu's level strip: a mark per level of the current location between the icons of this
// location and the next, and a header saying whether the coming level is regular, bonus or hard
// ("ambush"). It fills on every show; the marks it made stay for the next fill.
class WidgetProgression : public Screen {
public:
    void Reflect(engine::Fields& f);

    ScreenType GetScreenType() const override { return ScreenType::PROGRESSION_WIDGET; }
    void InitializeScreen() override;
    void Start() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;

    // Rebuilds header, icons and marks from the saved completion. A coming bonus level only
    // switches the header. Marks beyond the location's levels keep what they showed.
    void Fill();
    // The i-th mark, made from the template when there are not that many yet.
    WidgetProgressionLevel* GetLevel(int i);

    const std::vector<engine::Ref<WidgetProgressionLevel>>& Levels() const { return _levels; }
    // Where the last fill placed the current mark's tool tip, from the middle of the strip.
    float ToolTipOffset() const { return toolTipOffset_; }

    engine::Ref<engine::GameObject> _rootRegular;
    engine::Ref<engine::GameObject> _rootBonus;
    engine::Ref<engine::GameObject> _rootAmbush;
    engine::Ref<engine::Image> _currentLocationIcon;
    engine::Ref<engine::Image> _nextLocationIcon;
    engine::Ref<WidgetProgressionLevel> _levelPrefab;
    engine::Ref<engine::GameObject> _levelContent;
    float regularLevelWidth = 20;
    float eventLevelWidth = 40;

private:
    std::vector<engine::Ref<WidgetProgressionLevel>> _levels;
    float toolTipOffset_ = 0;
};

}  // namespace Orvik::UI
