/*
 * Fills the level strip from the saved completion and the level and location tables each time the
 * screen is shown. Fill finds the coming level, sets the header and icons, then walks the whole
 * progression and gives a mark to each level of the current location. GetLevel hands out the
 * marks, reusing those of earlier fills and creating the rest. The tool tip comes last, because
 * its offset needs the width summed over the finished walk.
 */
#include "game/meta/widget_progression.h"

#include <utility>

#include "engine/assets/instantiate.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_locations.h"
#include "game/data/table_progression.h"
#include "game/save/inventory.h"

namespace Orvik::UI {

namespace {

using Orvik::Data::LevelType;
using Status = WidgetProgressionLevel::Status;

// A hard level of the normal type counts as an event too. WidgetProgressionLevel::IsEvent holds
// the same rule for the mark's size, so change both together or the tip's offset is worked out for
// other marks than those shown.
bool IsEvent(const Orvik::Data::LevelScript& level) {
    return level.type != LevelType::Normal || level.IsHard;
}

}  // namespace

void WidgetProgression::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_rootRegular", _rootRegular);
    f("_rootBonus", _rootBonus);
    f("_rootAmbush", _rootAmbush);
    f("_currentLocationIcon", _currentLocationIcon);
    f("_nextLocationIcon", _nextLocationIcon);
    f("_levelPrefab", _levelPrefab);
    f("_levelContent", _levelContent);
    f("regularLevelWidth", regularLevelWidth);
    f("eventLevelWidth", eventLevelWidth);
}

void WidgetProgression::InitializeScreen() {
    screenType = ScreenType::PROGRESSION_WIDGET;
    // Also here: the UI manager may show the strip before it starts.
    if (WidgetProgressionLevel* prefab = _levelPrefab.get()) prefab->Prepare();
}

// Prepare only switches the template's object off, so running it again after InitializeScreen
// changes nothing.
void WidgetProgression::Start() {
    if (WidgetProgressionLevel* prefab = _levelPrefab.get()) prefab->Prepare();
}

void WidgetProgression::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    Fill();
}

void WidgetProgression::ShowInstant() {
    Screen::ShowInstant();
    Fill();
}

// At most one mark is appended per call, so i may not exceed the number of marks so far; Fill
// keeps to this by counting up from 0. The result is null without a template.
WidgetProgressionLevel* WidgetProgression::GetLevel(int i) {
    if (i < static_cast<int>(_levels.size())) return _levels[static_cast<size_t>(i)].get();
    WidgetProgressionLevel* prefab = _levelPrefab.get();
    if (!prefab) return nullptr;
    engine::Transform* parent = _levelContent ? _levelContent->transform() : transform();
    WidgetProgressionLevel* mark = engine::Instantiate(prefab, parent);
    // The mark has to know its strip before SetType runs, which reads the layout widths from it.
    mark->OnCreate(this);
    _levels.emplace_back(mark);
    return mark;
}

void WidgetProgression::Fill() {
    auto* db = Orvik::Data::DB::Instance();
    const auto& locations = db->locations()->Items();
    Orvik::Data::TableProgression& progression = *db->progression();
    const auto& levels = progression.levels;
    // Also keeps the remainder below from dividing by zero.
    if (levels.empty()) return;

    const int count = static_cast<int>(levels.size());
    // Completion past the end of the table starts over: with 30 levels, a saved level of 32 gives
    // 2.
    const int cur = Inventory::Instance()->completion.Value().level % count;
    // The remainder of a negative number is negative in C++, so count is added: -1 with 30 levels
    // reads entry 29.
    const Orvik::Data::LevelScript& coming = levels[static_cast<size_t>(cur < 0 ? cur + count : cur)];

    // The game state's location; a scene without one (a menu on its own) goes by the coming level,
    // which is where the game state would put a level that is not a bonus.
    const Runtime* runtime = Runtime::Instance();
    // With a game state, -1 stands until a location's id matches.
    int loc = runtime ? -1 : coming.location;
    for (size_t i = 0; runtime && i < locations.size(); ++i)
        if (locations[i].itemId == runtime->currentLocationID) loc = static_cast<int>(i);
    // The table's last entry (the bonus location) is never the next one.
    const int next = loc + 1 < static_cast<int>(locations.size()) - 1 ? loc + 1 : 0;
    const bool bonus = coming.type == LevelType::Bonus;
    const bool ambush = coming.IsHard && coming.type == LevelType::Normal;
    if (engine::GameObject* header = _rootAmbush.get()) header->SetActive(ambush);
    if (engine::GameObject* header = _rootBonus.get()) header->SetActive(bonus);
    if (engine::GameObject* header = _rootRegular.get()) header->SetActive(!ambush && !bonus);
    if (bonus) return;

    // Without a matching location the current icon keeps its sprite. For the next icon, five
    // locations give 3 after index 2, but 0 after index 3, since index 4 is the bonus location.
    if (engine::Image* icon = _currentLocationIcon.get(); icon && loc >= 0)
        icon->SetSprite(locations[static_cast<size_t>(loc)].Icon());
    if (engine::Image* icon = _nextLocationIcon.get(); icon && next < static_cast<int>(locations.size()))
        icon->SetSprite(locations[static_cast<size_t>(next)].Icon());

    // The tool tip's place: P the current mark's centre from the strip's start, T the strip's width.
    float passed = 0, total = -10;
    WidgetProgressionLevel* tipMark = nullptr;
    int i = 0;
    for (int g = 0; g < count; ++g) {
        const Orvik::Data::LevelScript& level = levels[static_cast<size_t>(g)];
        if (level.location != loc) continue;
        const LevelType after = progression.GetLevel(g + 1).type;
        // g runs over the whole table while i counts only this location's levels, so the marks are
        // filled from the front without gaps.
        WidgetProgressionLevel* mark = GetLevel(i++);
        if (!mark) break;
        // SetType goes first: SetStatus picks the icon from the type and hard flag stored here.
        mark->SetType(level.type, after, level.IsHard);
        mark->SetStatus(g < cur ? Status::Passed : g == cur ? Status::Current : Status::Coming);
        const bool event = IsEvent(level);
        const float w = event ? 25.0f : 18.0f;
        if (g < cur) passed += w + 9;
        if (g == cur) passed += event ? 12.5f : 9.0f;
        total += w + 8.5f;
        if (!tipMark && level.levelIndex == cur) tipMark = mark;
    }
    // For three regular levels with the middle one current, passed is 18 + 9 + 9 = 36 and total is
    // -10 + 3 * 26.5 = 69.5, which gives 36 - 34.75 = 1.25.
    toolTipOffset_ = passed - total / 2;
    if (tipMark) tipMark->ShowToolTip(toolTipOffset_);
}

}  // namespace Orvik::UI
