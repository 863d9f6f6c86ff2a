/*
 * Lays out swiped pages and keeps the content's x, the current index and the lit dot in step.
 * AllowLayout or a later show triggers the subclass's TrueLayout, which must call MakePages before
 * MakeSlot, since pages, dots, positionsX and abilityItems get their sizes there. A drag runs
 * BeginDrag, Drag and EndDrag: each Drag updates the direction and the index, and EndDrag tweens
 * the content to that index's position. On hide, a timed tween delays the loss of the selection
 * until the fade is over.
 */
#include "game/meta/selection/paged_selection_screen.h"

#include <cmath>
#include <memory>
#include <utility>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/flow/ftue_utility.h"
#include "game/meta/abilities_preview_scene.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void PagedSelectionScreen::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("backBtn", backBtn);
    f("pagesRoot", pagesRoot);
    f("dotsRoot", dotsRoot);
    f("abilityTitle", abilityTitle);
    f("abilityDescription", abilityDescription);
    f("pageTemplate", pageTemplate);
    f("fakeTemplate", fakeTemplate);
    f("dotTemplate", dotTemplate);
    f("screenPercentToSnap", screenPercentToSnap);
    f("ftueTapCloseDelay", ftueTapCloseDelay);
    f("snapTime", snapTime);
    f("snapEase", snapEase);
}

// The cast goes sideways from Component to the interface, so an empty slot or a component without
// it also gives null.
ISelectableItem* PagedSelectionScreen::Item(size_t i) const {
    if (i >= abilityItems.size()) return nullptr;
    return dynamic_cast<ISelectableItem*>(abilityItems[i].get());
}

void PagedSelectionScreen::AllowLayout() {
    layoutAllowed_ = true;
    if (Shown() || showProcess) TrueLayout();
}

void PagedSelectionScreen::LayOutIfAllowed() {
    // MakePages sets laidOut_, so later shows skip this and keep the slots they have.
    if (layoutAllowed_ && !laidOut_) TrueLayout();
}

void PagedSelectionScreen::Show(Action onComplete) {
    LayOutIfAllowed();
    Screen::Show(std::move(onComplete));
}

void PagedSelectionScreen::ShowInstant() {
    LayOutIfAllowed();
    Screen::ShowInstant();
}

float PagedSelectionScreen::ContentX() const {
    engine::RectTransform* content = pagesRoot.get();
    return content ? content->anchoredPosition().x : 0;
}

void PagedSelectionScreen::MakePages(int count) {
    engine::RectTransform* canvas = UIManager::Instance()->canvasTransform.get();
    if (!canvas) canvas = GetComponent<engine::RectTransform>();
    preferredWidth = canvas ? canvas->rect().width : 0;
    pagesCount = count;
    engine::Transform* content = transform();
    if (engine::RectTransform* rect = pagesRoot.get()) content = rect->transform();
    for (int p = 0; p < count; ++p) {
        ScreenAbilitiesPageItem* page = nullptr;
        if (pageTemplate)
            page = engine::Instantiate(pageTemplate.get(), content)->GetComponent<ScreenAbilitiesPageItem>();
        if (!page)
            page = engine::GameObject::Create("Page", content)->AddComponent<ScreenAbilitiesPageItem>();
        page->Init(preferredWidth);
        pages.emplace_back(page);

        ScreenAbilitiesDot* dot = nullptr;
        if (dotTemplate)
            dot = engine::Instantiate(dotTemplate.get(), dotsRoot ? dotsRoot.get() : transform())
                      ->GetComponent<ScreenAbilitiesDot>();
        if (dot) {
            if (p == 0)
                dot->Select();
            else
                dot->Deselect();
        }
        // Pushed even when null, so that dots keeps the same indices as pages and positionsX;
        // CalculateIndex relies on it.
        dots.emplace_back(dot);
        // The content moves left to bring later pages in: at a width of 1000 the pages rest at 0,
        // -1000 and -2000.
        positionsX.push_back(-preferredWidth * static_cast<float>(p));
    }
    abilityItems.assign(static_cast<size_t>(count * ItemsPerPage()), {});
    index = 0;
    if (engine::RectTransform* rect = pagesRoot.get())
        rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
    laidOut_ = true;
}

void PagedSelectionScreen::PlaceInOrder(std::vector<engine::Ref<engine::Component>> order) {
    const int perPage = ItemsPerPage();
    for (size_t i = 0; i < order.size(); ++i) {
        // Moving each slot to the end of its page in turn makes the sibling order match the
        // display order. With 6 slots to a page, entry 7 goes to page 1.
        engine::Component* slot = order[i].get();
        const size_t page = i / static_cast<size_t>(perPage);
        if (!slot || page >= pages.size() || !pages[page]) continue;
        slot->transform()->SetParent(pages[page]->transform(), false);
        slot->transform()->SetAsLastSibling();
    }
    // Replaced as a whole, so Item(i) follows the new display order from here on.
    abilityItems = std::move(order);
}

void PagedSelectionScreen::HighlightSlot(ISelectableItem& slot) {
    engine::Transform* target = slot.Transform();
    if (!target) return;
    FTUEUtility* overlay = FTUEUtility::Instance();
    overlay->BeginHighlight(target->gameObject(), FTUEType::Default);
    overlay->ShowTap(target, 0.3f);
}

void PagedSelectionScreen::PointAtBack() {
    if (engine::Button* back = backBtn.get())
        FTUEUtility::Instance()->ShowTap(back->transform(), engine::Vector2(150, 0), ftueTapCloseDelay);
}

void PagedSelectionScreen::SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.get()) label->SetText(value);
}

void PagedSelectionScreen::ReportHide(const std::string& closedEvent, const std::string& parameter,
                                      const std::string& pick, bool changed, const std::string& contentType,
                                      const std::string& designEvent) {
    auto& analytics = *Orvik::Analytics::AnalyticsAggregator::Instance();
    analytics.LogToAmp(closedEvent, {{parameter, pick}});
    if (logManualEquip && changed) {
        analytics.LogEquippedContent(contentType, pick);
        analytics.LogGADesignEvent(designEvent);
    }
    logManualEquip = false;
}

void PagedSelectionScreen::DropSelectionAfterHide() {
    const engine::Ref<PagedSelectionScreen> self(this);
    // Nothing else reads the tweened value; the tween serves as a cancellable delay of
    // hideSeconds, and the shared pointer keeps the value alive as long as the two lambdas.
    auto dummy = std::make_shared<float>(0);
    unselectTween =
        engine::Tweens::To([dummy] { return *dummy; }, [dummy](float v) { *dummy = v; }, 1.0f, hideSeconds,
                           this)
            .OnComplete([self] {
                if (engine::Camera* camera = AbilitiesPreviewScene::Instance()->previewCamera.get())
                    camera->SetEnabled(false);
                if (PagedSelectionScreen* screen = self.get()) screen->DropSelection();
            });
}

void PagedSelectionScreen::BeginDrag() {
    // A snap still running would pull the content against the finger.
    snapTween.Kill(false);
    snapTween = {};
    prevPosX = ContentX();
}

void PagedSelectionScreen::Drag() {
    const float x = ContentX();
    // A falling x means the content moves left, towards later pages; an unchanged x counts as a
    // move right for the bias.
    leftScroll = prevPosX > x;
    CalculateIndex();
    prevPosX = x;
}

void PagedSelectionScreen::EndDrag() {
    CalculateIndex();
    engine::RectTransform* content = pagesRoot.get();
    if (!content || positionsX.empty()) return;
    const engine::Ref<PagedSelectionScreen> self(this);
    snapTween = engine::UITweens::AnchorPosX(content, positionsX[static_cast<size_t>(index)], snapTime)
                    .SetEase(snapEase)
                    .OnComplete([self] {
                        if (PagedSelectionScreen* screen = self.get()) screen->snapTween = {};
                    });
}

void PagedSelectionScreen::CalculateIndex() {
    if (positionsX.empty()) return;
    // The bias tips a near tie in the drag's direction. With a width of 1000 and 0.25 percent it
    // is 2.5: content at -499 moving left gives a target of -501.5, which is nearer to page 1 at
    // -1000 than to page 0. On an exact tie the earlier page wins.
    float bias = preferredWidth * screenPercentToSnap / 100;
    if (leftScroll) bias = -bias;
    const float target = ContentX() + bias;
    size_t nearest = 0;
    for (size_t p = 1; p < positionsX.size(); ++p)
        if (std::abs(positionsX[p] - target) < std::abs(positionsX[nearest] - target)) nearest = p;
    index = static_cast<int>(nearest);
    for (const auto& dot : dots)
        if (ScreenAbilitiesDot* d = dot.get()) d->Deselect();
    if (ScreenAbilitiesDot* d = dots[nearest].get()) d->Select();
}

}  // namespace Orvik::UI
