/*
 * Turns pointer drags into moves of a strip or its rows and closes them with a tween onto a whole
 * step. OnDrag scales the movement and Drag applies it; the first movement writes the axis into
 * direction, later ones refresh its sign, and EndDrag reads that sign to pick a neighbour. Both
 * axes share one snapTween, and while it is active Drag and EndDrag return at once. A tab switched
 * on elsewhere enters through OnTabActivated and ends in the same horizontal snap.
 * InitializeScreen has to run first, since tab count, tab width and toggles come from owner.
 */
#include "game/meta/new_skin_scrolling_man.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_tweens.h"
#include "game/meta/new_screen_skins.h"
#include "game/ui/widgets/tab_toggle.h"

namespace Orvik::UI {

namespace {

// Zero counts as positive, so a movement with nothing along the chosen axis still leaves direction
// at 1 or -1 and the axis stays chosen.
float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

bool NearZero(float v) {
    return std::fabs(v) < 1e-5f;
}

}  // namespace

void NewSkinScrollingMan::Reflect(engine::Fields& f) {
    f("horizontal", horizontal);
    f("snapHorizontalTime", snapHorizontalTime);
    f("snapHorizontalEase", snapHorizontalEase);
    f("horizontalSwipeThreshold", horizontalSwipeThreshold);
    f("snapVerticalTime", snapVerticalTime);
    f("snapVerticalEase", snapVerticalEase);
    f("verticalSnapHeight", verticalSnapHeight);
    f("verticalSwipeThreshold", verticalSwipeThreshold);
}

void NewSkinScrollingMan::InitializeScreen() {
    owner = GetComponent<NewScreenSkins>();
    NewScreenSkins* screen = owner.get();
    if (!screen) return;
    const engine::Ref<NewSkinScrollingMan> self(this);
    for (const auto& ref : screen->_tabToggles)
        if (TabToggle* toggle = ref.get())
            toggle->OnActivateTab.AddListener([self](bool on) {
                if (NewSkinScrollingMan* scroller = self.get()) scroller->OnTabActivated(on);
            });
}

int NewSkinScrollingMan::TabCount() const {
    const NewScreenSkins* screen = owner.get();
    return screen ? static_cast<int>(screen->_tabs.size()) : 0;
}

float NewSkinScrollingMan::TabWidth() const {
    const engine::RectTransform* strip = horizontal.get();
    const int n = TabCount();
    return strip && n > 0 ? strip->rect().width / static_cast<float>(n) : 0;
}

// Goes on after a hit, so with two toggles on the higher index wins; Vertical turns the -1 into
// null.
int NewSkinScrollingMan::ToggleOn() const {
    const NewScreenSkins* screen = owner.get();
    int on = -1;
    if (!screen) return on;
    for (size_t t = 0; t < screen->_tabToggles.size(); ++t)
        if (const TabToggle* toggle = screen->_tabToggles[t].get())
            if (const engine::Toggle* control = toggle->_toggle.get(); control && control->isOn())
                on = static_cast<int>(t);
    return on;
}

engine::RectTransform* NewSkinScrollingMan::Vertical(int tab) const {
    return tab >= 0 && static_cast<size_t>(tab) < vertical.size() ? vertical[static_cast<size_t>(tab)].get()
                                                                  : nullptr;
}

// The event does not say which tab fired, so the toggles are scanned. If several are on, a later
// snap kills the tween of the one before and the last decides, as in ToggleOn.
void NewSkinScrollingMan::OnTabActivated(bool on) {
    if (!on || ignoreTabUpdate) return;
    const NewScreenSkins* screen = owner.get();
    if (!screen) return;
    for (size_t t = 0; t < screen->_tabToggles.size(); ++t)
        if (const TabToggle* toggle = screen->_tabToggles[t].get())
            if (const engine::Toggle* control = toggle->_toggle.get(); control && control->isOn())
                SnapHorizontal(static_cast<int>(t));
}

void NewSkinScrollingMan::SnapInstantHorizontal(int idx) {
    engine::RectTransform* strip = horizontal.get();
    if (!strip) return;
    const engine::Vector2 at = strip->anchoredPosition();
    strip->SetAnchoredPosition({-std::floor(TabWidth() * static_cast<float>(idx)), at.y});
}

void NewSkinScrollingMan::SnapInstantVertical(int hIdx, int vIdx) {
    engine::RectTransform* rows = Vertical(hIdx);
    if (!rows) return;
    const engine::Vector2 at = rows->anchoredPosition();
    rows->SetAnchoredPosition({at.x, verticalSnapHeight * static_cast<float>(vIdx)});
}

// The index is checked against the toggles after the tween has started. EndDrag passes -1 when
// there are no tabs: the width is then 0, the strip heads for 0 and no toggle changes.
void NewSkinScrollingMan::SnapHorizontal(int idx) {
    snapTween.Kill();
    engine::RectTransform* strip = horizontal.get();
    if (!strip) return;
    const engine::Ref<NewSkinScrollingMan> self(this);
    snapTween = engine::UITweens::AnchorPosX(strip, -std::floor(TabWidth() * static_cast<float>(idx)),
                                             snapHorizontalTime)
                    .SetEase(snapHorizontalEase)
                    .SetUpdate(true)
                    .OnComplete([self] {
                        if (NewSkinScrollingMan* scroller = self.get()) scroller->snapTween = {};
                    });
    NewScreenSkins* screen = owner.get();
    if (!screen || idx < 0 || static_cast<size_t>(idx) >= screen->_tabToggles.size()) return;
    if (TabToggle* toggle = screen->_tabToggles[static_cast<size_t>(idx)].get())
        if (engine::Toggle* control = toggle->_toggle.get()) control->SetIsOn(true);
}

// Works on the tab in dragVerticalTab, so without a stored tab it does no more than kill the
// running tween. EndDrag clears that field after this call.
void NewSkinScrollingMan::SnapVertical(int idx) {
    snapTween.Kill();
    engine::RectTransform* rows = Vertical(dragVerticalTab);
    if (!rows) return;
    const engine::Ref<NewSkinScrollingMan> self(this);
    snapTween =
        engine::UITweens::AnchorPosY(rows, verticalSnapHeight * static_cast<float>(idx), snapVerticalTime)
            .SetEase(snapVerticalEase)
            .SetUpdate(true)
            .OnComplete([self] {
                if (NewSkinScrollingMan* scroller = self.get()) scroller->snapTween = {};
            });
}

void NewSkinScrollingMan::OnDrag(engine::PointerEventData& eventData) {
    // The pointer moves in screen pixels, the strip in canvas units: at another scale than 1 the
    // strip would otherwise run at another speed than the finger.
    float scale = 1;
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>())
        if (engine::Canvas* root = canvas->rootCanvas()) scale = root->scaleFactor();
    // At a scale of 2 a movement of 10 pixels becomes 5 units; a scale of 0 cannot divide, so the
    // raw delta is used.
    Drag(scale > 0 ? eventData.delta / scale : eventData.delta);
}

void NewSkinScrollingMan::OnEndDrag(engine::PointerEventData& /*eventData*/) {
    EndDrag();
}

void NewSkinScrollingMan::Drag(engine::Vector2 delta) {
    if (Snapping()) return;
    if (NearZero(direction.x) && NearZero(direction.y)) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            direction = {Sign(delta.x), 0};
        } else {
            // The tab is fixed here, so the later moves and the closing snap reach the same rows
            // even if another toggle comes on meanwhile.
            dragVerticalTab = ToggleOn();
            direction = {0, Sign(delta.y)};
        }
    }
    if (!NearZero(direction.x)) {
        if (engine::RectTransform* strip = horizontal.get()) {
            const engine::Vector2 at = strip->anchoredPosition();
            strip->SetAnchoredPosition({at.x + delta.x, at.y});
        }
        // Follows the latest movement, so EndDrag steps the way the finger last went, not the way
        // it started.
        direction.x = Sign(delta.x);
    } else if (!NearZero(direction.y)) {
        if (engine::RectTransform* rows = Vertical(dragVerticalTab)) {
            const engine::Vector2 at = rows->anchoredPosition();
            rows->SetAnchoredPosition({at.x, at.y + delta.y});
        }
        direction.y = Sign(delta.y);
    }
}

void NewSkinScrollingMan::EndDrag() {
    if (Snapping()) return;
    if (!NearZero(direction.x)) {
        const int n = TabCount();
        const float w = TabWidth();
        const float a = horizontal ? horizontal->anchoredPosition().x : 0;
        // The borders lie halfway between rests. With three tabs of 400 they are -200 and -600, so
        // -460 gives tab 1. A value right on a border goes to the higher tab, because later
        // matches overwrite earlier ones.
        int k = -1;
        for (int t = 0; t < n; ++t) {
            const float ft = static_cast<float>(t);
            if (t == 0) {
                if (a >= -w / 2) k = t;
            } else if (t < n - 1) {
                if (-w / 2 - w * ft <= a && a <= -w / 2 - w * (ft - 1)) k = t;
            } else if (a <= -w / 2 - w * static_cast<float>(n - 2)) {
                k = t;
            }
        }
        // Distance from the rest as a share of the width: at -460 with tab 1 it is 60 / 400 =
        // 0.15, above 0.1, and a last movement to the left (direction -1) gives 1 + 1 = tab 2. At
        // -430 it is 0.075 and the strip returns to tab 1.
        const float away = w > 0 ? std::fabs(-w * static_cast<float>(k) - a) / w : 0;
        if (away > horizontalSwipeThreshold)
            SnapHorizontal(std::clamp(k - static_cast<int>(std::round(direction.x)), 0, std::max(0, n - 1)));
        else
            SnapHorizontal(k);
    } else if (!NearZero(direction.y)) {
        engine::RectTransform* rowsRoot = Vertical(dragVerticalTab);
        const float h = verticalSnapHeight;
        // A missing root or a step height of 0 gives 0 rows, and the short branch then avoids both
        // the null pointer and the division.
        const int rows = rowsRoot && h > 0 ? static_cast<int>(std::floor(rowsRoot->rect().height / h)) : 0;
        if (rows <= 2) {
            SnapVertical(0);
        } else {
            // The last rest is rows - 2. A height of 1600 in steps of 400 makes 4 rows and rests 0
            // to 2, with borders at 200 and 600; an offset of 460 finds row 1, is 0.15 away and,
            // with direction.y at 1, goes on to row 2.
            const float a = rowsRoot->anchoredPosition().y;
            int k = rows - 2;
            for (int r = 0; r <= rows - 2; ++r)
                if (a < h * (static_cast<float>(r) + 0.5f)) {
                    k = r;
                    break;
                }
            if (std::fabs(h * static_cast<float>(k) - a) / h > verticalSwipeThreshold)
                k = std::clamp(k + static_cast<int>(std::round(direction.y)), 0, rows - 2);
            SnapVertical(k);
        }
    }
    direction = {0, 0};
    dragVerticalTab = -1;
}

}  // namespace Orvik::UI
