#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/data/level_script.h"

namespace Orvik::UI {

class WidgetProgression;

// One mark of the level strip: small for a regular level, large with a type icon for a bonus,
// ability, boss or hard one, tinted as passed, current (pulsing) or coming.
class WidgetProgressionLevel : public engine::Behaviour {
public:
    enum class Status : int { Passed = 0, Current = 1, Coming = 2 };
    ENGINE_ENUM_NAMES_FRIEND(Status, Passed, Current, Coming)
    using LevelType = Orvik::Data::LevelType;

    void Reflect(engine::Fields& f);
    void OnDestroy() override;

    // The template's own object is switched off; copies are switched on by OnCreate.
    void Prepare();
    void OnCreate(WidgetProgression* strip);
    void SetType(LevelType type, LevelType nextLevelType, bool isHard);
    // Tint and icon of the status; the current mark pulses on unscaled time until its status
    // changes.
    void SetStatus(Status status);
    // The first-time tool tip of this mark's level, `xOffset` from the mark; each kind shows once
    // per save, its flag saved the moment it is chosen.
    void ShowToolTip(float xOffset);
    void SetColor(const engine::Color& color);

    Status status() const { return _status; }
    // The index of the icon shown, or -1.
    int ShownIcon() const;
    bool IsEvent() const { return _levelType != LevelType::Normal || _isHard; }

    engine::Color _passed{0, 1, 0, 1};
    engine::Color _coming{1, 1, 1, 1};
    engine::Color _current{1, 0.92f, 0.016f, 1};
    engine::Ref<engine::GameObject> _milestoneRoot;
    engine::Ref<engine::GameObject> _normalRoot;
    // By index: 0 normal, 1 bonus, 2 ability, 3 boss, 4 hard normal.
    std::vector<engine::Ref<engine::GameObject>> _icons;
    std::vector<engine::Ref<engine::Graphic>> _graphics;
    float scale = 1.1f;
    float scaleDuration = 0.5f;
    engine::Ref<WidgetProgression> owner;

private:
    void ShowIcon(int index);
    void StopPulse();

    Status _status = Status::Passed;
    LevelType _levelType = LevelType::Normal;
    LevelType _nextlevelType = LevelType::Normal;
    bool _isHard = false;
    engine::Tween _tweener;
};

}  // namespace Orvik::UI
