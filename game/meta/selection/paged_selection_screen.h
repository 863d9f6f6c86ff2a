#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/meta/selection/i_selectable_item.h"
#include "game/meta/selection/screen_abilities_dot.h"
#include "game/meta/selection/screen_abilities_page_item.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// What the ability and superpower screens share: pages a canvas wide side by side in a swiped
// content, a dot per page, slots made once at layout and re-parented in display order on every
// show, and the snap to the nearest page when a drag ends.
class PagedSelectionScreen : public Screen {
public:
    void Reflect(engine::Fields& f);

    // Slots of one page.
    virtual int ItemsPerPage() const = 0;
    // Makes the pages and slots, once.
    virtual void TrueLayout() = 0;
    // The canvas has a size and the settings are in: the pages may be made. A screen on view
    // makes them at once; any other at its next show, so a screen never opened makes none.
    void AllowLayout();
    bool LayoutAllowed() const { return layoutAllowed_; }

    // Both make the pages first when they are allowed and not made yet.
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;

    // Drag steps of the scroll area, passed on by its relay.
    void BeginDrag();
    void Drag();
    void EndDrag();
    // The page nearest the content's position, nudged towards the drag's direction; its dot lit.
    void CalculateIndex();

    // The pages have been made.
    bool LaidOut() const { return laidOut_; }
    // Slot i of abilityItems, null past the end.
    ISelectableItem* Item(size_t i) const;

    engine::Ref<engine::Button> backBtn;
    engine::Ref<engine::RectTransform> pagesRoot;
    engine::Ref<engine::Transform> dotsRoot;
    engine::Ref<engine::Text> abilityTitle;
    engine::Ref<engine::Text> abilityDescription;
    engine::Ref<engine::GameObject> pageTemplate;
    engine::Ref<engine::GameObject> fakeTemplate;
    engine::Ref<engine::GameObject> dotTemplate;

    float screenPercentToSnap = 0.25f;  // percent of the page width
    float ftueTapCloseDelay = 1;        // seconds
    float snapTime = 0.5f;              // seconds
    engine::Ease snapEase = engine::Ease::InBack;

    float preferredWidth = 0;
    int abilitiesCount = 0;
    int pagesCount = 0;
    std::vector<engine::Ref<ScreenAbilitiesPageItem>> pages;
    std::vector<engine::Ref<ScreenAbilitiesDot>> dots;
    std::vector<float> positionsX;
    // Every slot in display order, as components that are ISelectableItems.
    std::vector<engine::Ref<engine::Component>> abilityItems;
    bool logManualEquip = false;
    engine::Tween unselectTween;
    engine::Tween snapTween;
    int index = 0;
    float prevPosX = 0;
    bool leftScroll = false;

protected:
    // The canvas width (the screen's own width without a canvas), pages and dots for `count`
    // pages, and the content back at the first page.
    void MakePages(int count);
    // A copy of the slot template inside page ⌊k / ItemsPerPage⌋, stored as abilityItems[k].
    template <class T>
    T* MakeSlot(const engine::GameObject* slotTemplate, int k);
    // The slots into the pages in the given order, ItemsPerPage to a page; the order becomes
    // abilityItems.
    void PlaceInOrder(std::vector<engine::Ref<engine::Component>> order);
    // The highlight and the finger on a slot for the tutorial's first pick.
    static void HighlightSlot(ISelectableItem& slot);
    // The finger on the back button once the first pick is made.
    void PointAtBack();

    float ContentX() const;

    static void SetText(const engine::Ref<engine::Text>& text, const std::string& value);
    // The hide's report: the closing event with the saved pick, and when the player picked during
    // the visit and the pick changed, the equip events; then a fresh count of picks.
    void ReportHide(const std::string& closedEvent, const std::string& parameter, const std::string& pick,
                    bool changed, const std::string& contentType, const std::string& designEvent);
    // After the hide's fade: the stage's camera off and the pick dropped from the grid (kept in
    // the save), unless a show comes first and kills the delay.
    void DropSelectionAfterHide();
    virtual void DropSelection() = 0;

private:
    void LayOutIfAllowed();

    bool laidOut_ = false;
    bool layoutAllowed_ = false;
};

template <class T>
T* PagedSelectionScreen::MakeSlot(const engine::GameObject* slotTemplate, int k) {
    const int page = k / ItemsPerPage();
    engine::Transform* parent = pages[page] ? pages[page]->transform() : transform();
    T* slot = slotTemplate ? engine::Instantiate(slotTemplate, parent)->template GetComponent<T>() : nullptr;
    if (!slot) slot = engine::GameObject::Create("Slot")->template AddComponent<T>();
    slot->transform()->SetParent(parent, false);
    abilityItems[k] = slot;
    return slot;
}

}  // namespace Orvik::UI
