/*
 * Turns a level's type and progress into the look of one mark. SetType stores the type, the next
 * level's type and the hard flag, and chooses the size; SetStatus then reads them to settle the
 * icon, sets the tint and starts or stops the pulse. ShowToolTip depends on the same stored types,
 * so SetType has to come before both. The pulse is an endless tween held by the mark, which ends
 * it on a status change or on destruction.
 */
#include "game/meta/widget_progression_level.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/i18n/localisation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/layout_element.h"
#include "game/core/utility/waiters.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/widget_progression.h"
#include "game/save/inventory.h"
#include "game/ui/translated_text.h"

namespace Orvik::UI {

namespace {

// Hard is a flag and not a LevelType, so its icon needs an index of its own in _icons.
constexpr int kHardIcon = 4;

}  // namespace

void WidgetProgressionLevel::Reflect(engine::Fields& f) {
    f("_passed", _passed);
    f("_coming", _coming);
    f("_current", _current);
    f("_milestoneRoot", _milestoneRoot);
    f("_normalRoot", _normalRoot);
    f("_icons", _icons);
    f("_graphics", _graphics);
    f("scale", scale);
    f("scaleDuration", scaleDuration);
}

// The pulse loops without end, so it has to be killed together with its mark.
void WidgetProgressionLevel::OnDestroy() {
    _tweener.Kill();
}

void WidgetProgressionLevel::Prepare() {
    gameObject()->SetActive(false);
}

void WidgetProgressionLevel::OnCreate(WidgetProgression* strip) {
    gameObject()->SetActive(true);
    owner = strip;
}

void WidgetProgressionLevel::SetType(LevelType type, LevelType nextLevelType, bool isHard) {
    _levelType = type;
    _nextlevelType = nextLevelType;
    _isHard = isHard;
    const bool event = IsEvent();
    if (engine::GameObject* large = _milestoneRoot.get()) large->SetActive(event);
    if (engine::GameObject* small = _normalRoot.get()) small->SetActive(!event);
    // The enum's number is used as the icon index, so _icons must follow the order of LevelType.
    // SetStatus may replace this choice.
    ShowIcon(static_cast<int>(type));
    // Without an owner, that is before OnCreate, the layout keeps the width it had.
    if (auto* layout = gameObject()->GetComponent<engine::LayoutElement>())
        if (const WidgetProgression* strip = owner.get())
            layout->SetMinWidth(event ? strip->eventLevelWidth : strip->regularLevelWidth);
}

// An index outside the list switches every icon off.
void WidgetProgressionLevel::ShowIcon(int index) {
    for (size_t i = 0; i < _icons.size(); ++i)
        if (engine::GameObject* icon = _icons[i].get()) icon->SetActive(static_cast<int>(i) == index);
}

int WidgetProgressionLevel::ShownIcon() const {
    for (size_t i = 0; i < _icons.size(); ++i)
        if (const engine::GameObject* icon = _icons[i].get(); icon && icon->activeSelf())
            return static_cast<int>(i);
    return -1;
}

void WidgetProgressionLevel::SetColor(const engine::Color& color) {
    for (const auto& ref : _graphics)
        if (engine::Graphic* graphic = ref.get()) graphic->SetColor(color);
}

void WidgetProgressionLevel::StopPulse() {
    if (!_tweener) return;
    // A pulse can be stopped midway, so the scale is put back to 1 here; otherwise a passed mark
    // could stay enlarged.
    transform()->SetLocalScale(engine::Vector3(1, 1, 1));
    _tweener.Kill();
    _tweener = {};
}

void WidgetProgressionLevel::SetStatus(Status status) {
    _status = status;
    switch (status) {
        case Status::Passed:
            SetColor(_passed);
            break;
        case Status::Current:
            SetColor(_current);
            break;
        case Status::Coming:
            SetColor(_coming);
            break;
        // Reached only by a number outside the enumeration; the mark turns white.
        default:
            SetColor(engine::Color{1, 1, 1, 1});
    }
    // Runs for every status, the current one included: a refill would otherwise start a second
    // tween on the same scale, and from a size other than 1.
    StopPulse();
    if (status == Status::Current) {
        engine::Transform* body = transform();
        const engine::Ref<WidgetProgressionLevel> self(this);
        _tweener = engine::TransformTweens::Scale(body, engine::Vector3(scale, scale, scale), scaleDuration)
                       .SetLoops(-1, engine::LoopType::Yoyo)
                       .SetUpdate(true)
                       .OnUpdate([self] {
                           WidgetProgressionLevel* mark = self.get();
                           if (!mark) return;
                           // The tint follows the size: at scale 1.05 t is 0.5, halfway from
                           // _current to _coming, and at 1.1 it is 1. The divisor fits the default
                           // scale of 1.1; beyond that the clamp holds the _coming colour.
                           const float t =
                               std::clamp((mark->transform()->localScale().y - 1) / 0.1f, 0.0f, 1.0f);
                           mark->SetColor(engine::Lerp(mark->_current, mark->_coming, t));
                       });
    }
    // A passed level shows the normal icon whatever its type, though it keeps the size SetType
    // gave it. The hard icon is for normal levels only, so a hard boss still shows the boss icon.
    int icon = static_cast<int>(_levelType);
    if (status == Status::Passed)
        icon = 0;
    else if (_levelType == LevelType::Normal && _isHard)
        icon = kHardIcon;
    ShowIcon(icon);
}

void WidgetProgressionLevel::ShowToolTip(float xOffset) {
    Inventory* save = Inventory::Instance();
    auto& stages = save->ftueStages.Value();
    const char* key = nullptr;
    switch (_levelType) {
        case LevelType::Normal:
            // A normal level has no tip of its own: it announces a bonus level right after it,
            // which is why the offset grows by 27.
            if (_nextlevelType != LevelType::Bonus || stages.bonusLevelToolTip) return;
            stages.bonusLevelToolTip = true;
            key = "menu_tooltip_bonus";
            xOffset += 27;
            break;
        case LevelType::Boss:
            if (stages.bossLevelToolTip) return;
            stages.bossLevelToolTip = true;
            key = "menu_tooltip_boss";
            break;
        case LevelType::Ability:
            if (stages.abilityLevelToolTip) return;
            stages.abilityLevelToolTip = true;
            key = "menu_tooltip_ability";
            break;
        default:
            return;
    }
    // Cases with nothing to show have returned by now, so a write happens only when a flag has
    // just been set.
    save->ftueStages.Save();
    std::string text;
    if (!engine::Localisation::TryGetTranslation(key, text)) return;
    FTUEUtility* ftue = FTUEUtility::Instance();
    ftue->ShowToolTip(ReplaceAll(text, "%NEWLINE%", "\n"), transform(), engine::Vector2(xOffset, 70));
    // The wait runs on the tool tip's owner, not on this mark, and looks the instance up again
    // when it ends, as it may be gone by then.
    Waiters::Wait(*ftue, Orvik::Data::DB::Instance()->sharedGameData()->ftueProgressWidgetTiming, [] {
        if (FTUEUtility* overlay = FTUEUtility::Instance()) overlay->HideToolTip();
    });
}

}  // namespace Orvik::UI
