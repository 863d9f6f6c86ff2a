/*
 * Matches a button's state and colours to whether a rewarded video is available. Awake gathers the
 * images and texts with their colours, and Update hands the ads manager's answer to
 * SetInteractable, which repaints on a change. Each colour list runs parallel to its item list, so
 * items must not be added or reordered after Awake.
 */
#include "game/ui/widgets/button_ads_available.h"

#include "engine/core/game_object.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/services/ads/ads_manager.h"

namespace Orvik::UI {

namespace {

// A list that already has entries is kept as it is. An empty reference is given white, so that the
// indexes of items and colours still agree.
template <class T>
void TakeAll(engine::Component& owner, std::vector<engine::Ref<T>>& items,
             std::vector<engine::Color>& colors) {
    if (items.empty())
        for (T* found : owner.GetComponentsInChildren<T>()) items.emplace_back(found);
    colors.clear();
    for (const auto& item : items) colors.push_back(item ? item->color() : engine::Color::white);
}

template <class T>
void Paint(std::vector<engine::Ref<T>>& items, const std::vector<engine::Color>& colors, bool own,
           engine::Color gray) {
    for (size_t i = 0; i < items.size(); ++i)
        if (T* item = items[i].get()) item->SetColor(own ? colors[i] : gray);
}

}  // namespace

void ButtonAdsAvailable::Awake() {
    btn = GetComponent<engine::Button>();
    TakeAll(*this, images, imagesColors);
    TakeAll(*this, texts, textsColors);
}

void ButtonAdsAvailable::Update() {
    // With enableCheck off, the state is left to direct callers of SetInteractable.
    if (!enableCheck || !btn) return;
    SetInteractable(Orvik::Ads::AdsManager::Instance()->RVAvailable());
}

bool ButtonAdsAvailable::Interactable() const {
    const engine::Button* button = btn.get();
    return button && button->interactable();
}

void ButtonAdsAvailable::SetInteractable(bool value) {
    engine::Button* button = btn.get();
    // The button's own flag serves as the remembered state, which spares a repaint on every frame.
    if (!button || button->interactable() == value) return;
    button->SetInteractable(value);
    const engine::Color gray = Orvik::Data::DB::Instance()->sharedGameData()->grayColor;
    Paint(images, imagesColors, value, gray);
    Paint(texts, textsColors, value, gray);
}

}  // namespace Orvik::UI
