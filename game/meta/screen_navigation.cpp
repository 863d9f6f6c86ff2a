/*
 * Turns taps on the three menu tabs into changes of the UI manager's composition, and draws the
 * strip to match: tab widths, labels, icons and the talents badge. A toggle switched on goes
 * through OnTab to GoToComposition, which changes the composition and then calls Layout. Layout
 * stores the selected index in lastIdx; CheckNotification reads it to decide on the badge, and
 * Update reuses it when the strip's width changes. InitializeScreen has to run first, since Layout
 * takes icon sizes and positions from the lists it fills.
 */
#include "game/meta/screen_navigation.h"

#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/scalar.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/data/db.h"
#include "game/data/table_talents.h"
#include "game/save/inventory.h"
#include "game/ui/ui_manager.h"
#include "platform/store_review/store_review.h"

namespace Orvik::UI {

namespace {

void SetAlpha(engine::Text* text, float alpha) {
    engine::Color color = text->color();
    color.a = alpha;
    text->SetColor(color);
}

}  // namespace

void ScreenNavigation::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("worldFX", worldFX);
    f("navigation", navigation);
    f("icons", icons);
    f("texts", texts);
    f("container", container);
    f("selectedNormalizedWidth", selectedNormalizedWidth);
    f("timeToTween", timeToTween);
    f("tweenEasing", tweenEasing);
    f("downscale", downscale);
    f("notifications", notifications);
    f("lastIdx", lastIdx);
}

// The cases follow the order of the tabs in `navigation`, so the two have to change together; an
// index other than 0 and 1 gives the inventory.
Composition ScreenNavigation::CompositionOf(int k) {
    switch (k) {
        case 0:
            return Composition::META_UPGRADES;
        case 1:
            return Composition::META_MISSIONS;
        default:
            return Composition::META_INVENTORY;
    }
}

void ScreenNavigation::InitializeScreen() {
    screenType = ScreenType::META_NAVIGATION;
    originalAnchor.clear();
    original.clear();
    downscaled.clear();
    // A null icon still gets an entry of zeros, so that index k means the same tab in these lists
    // as in `icons`. With a downscale of 0.7, an icon 100 wide is kept as 100 and 70.
    for (const auto& ref : icons) {
        engine::RectTransform* icon = ref.get();
        const engine::Vector2 size = icon ? icon->sizeDelta() : engine::Vector2{};
        originalAnchor.push_back(icon ? icon->anchoredPosition() : engine::Vector2{});
        original.push_back(size);
        downscaled.push_back(size * downscale);
    }
    const engine::Ref<ScreenNavigation> self(this);
    for (size_t k = 0; k < navigation.size(); ++k)
        if (engine::Toggle* tab = navigation[k].get())
            tab->onValueChanged.AddListener([self, k](bool on) {
                if (ScreenNavigation* strip = self.get()) strip->OnTab(static_cast<int>(k), on);
            });
    // Starts on tab 1, the missions, placed without tweens. This already runs CheckNotification,
    // so the UI manager, the save and the talent table are needed by now.
    Layout(1, true);
    coinsChanged_ = Inventory::Instance()->Coins.OnChange.Subscribe([self](const int& coins) {
        if (ScreenNavigation* strip = self.get()) strip->CheckNotification(coins);
    });
}

void ScreenNavigation::OnTab(int k, bool on) {
    // GoToComposition comes before the tab is locked, because Layout leaves the label and icon of
    // a non-interactable tab as they are: locked first, the new tab would grow wider but keep its
    // small icon and hidden label.
    if (on) GoToComposition(k, CompositionOf(k));
    if (engine::Toggle* tab = navigation[static_cast<size_t>(k)].get()) tab->SetInteractable(!on);
    // Only the tab switched on clicks: the group switches the old tab off first, and its click
    // would keep the new tab's switch from laying out the strip.
    if (on) engine::AudioManager::PlaySound("click");
}

void ScreenNavigation::GoToComposition(int navIdx, Composition where) {
    UIManager* manager = UIManager::Instance();
    if (where == manager->CurrentComposition()) return;
    if (navIdx == 1) {
        if (engine::ParticleSystem* fx = worldFX.get(); fx && fx->isPlaying()) fx->Stop(true);
        if (engine::Application::internetReachability != engine::NetworkReachability::NotReachable &&
            engine::Prefs::GetInt(RateUsShowedKey, 0) == 0) {
            platform::StoreReview::RequestReview();
            engine::Log::Info("showing rate us");
            engine::Prefs::SetInt(RateUsShowedKey, 1);
        }
    }
    manager->GoToComposition(where);
    if (engine::AudioManager::IsSoundGroupPlaying("click")) return;
    engine::AudioManager::PlaySound("click");
    Layout(navIdx, false);
}

void ScreenNavigation::CheckNotification(int /*coins*/) {
    const Composition now = UIManager::Instance()->CurrentComposition();
    // During a level, coin changes leave the badge as it was; the next Layout or coin change in
    // the menu works it out again.
    if (now == Composition::GAME_HUD_FTUE || now == Composition::GAME_HUD_MAIN) return;
    const auto show = [this](bool on) {
        if (engine::Image* badge = notifications.get()) badge->gameObject()->SetActive(on);
    };
    if (lastIdx == 0) {
        show(false);
        engine::Log::Info("Notification activated - false");
        return;
    }
    Inventory& inventory = *Inventory::Instance();
    const Orvik::Data::TableTalents& talents = *Orvik::Data::DB::Instance()->talents();
    // The summed level is also the index of the next shared price: at sum 3 the price is cost[3],
    // and with 100 coins against a price of 100 the badge is on.
    const int sum = inventory.TalentGetSumLevel();
    engine::Log::Info(engine::Format("taletSumLevel - {0}", sum));
    // An empty price list (a table without the shared prices) prices nothing.
    if (sum < talents.maxLevels && sum < static_cast<int>(talents.cost.size())) {
        const int coins = inventory.Coins.Value();
        const int need = talents.cost[static_cast<size_t>(sum)];
        const bool on = coins >= need;
        show(on);
        engine::Log::Info(engine::Format("coins - {0}, need - {1}", coins, need));
        engine::Log::Info(engine::Format("Notification activated - {0}", on));
        return;
    }
    show(false);
    engine::Log::Info("Notification activated - false");
}

void ScreenNavigation::Layout(int navIdx, bool instant) {
    // Stored before CheckNotification, which hides the badge when this is 0.
    lastIdx = navIdx;
    CheckNotification();
    engine::RectTransform* area = container.get();
    if (!area) return;
    const float W = area->rect().width;
    rectWidth = W;
    const float H = area->rect().height;
    const float A = area->anchoredPosition().y;
    const size_t n = navigation.size();
    const float lowered = (H + A) * -0.5f;
    float x = 0;
    for (size_t k = 0; k < n; ++k) {
        engine::Toggle* tab = navigation[k].get();
        if (!tab) continue;
        const bool selected = static_cast<int>(k) == navIdx;
        // The selected tab takes its share and the others split the rest evenly: at 1000 wide, 0.4
        // and three tabs, that is 400 and twice 300, so with tab 1 selected the tabs start at 0,
        // 300 and 700. A lone unselected tab takes the full width, which avoids dividing by zero.
        const float width = selected
                                ? W * selectedNormalizedWidth
                                : (n > 1 ? W * (1 - selectedNormalizedWidth) / static_cast<float>(n - 1) : W);
        auto* rect = tab->GetComponent<engine::RectTransform>();
        engine::Text* label = k < texts.size() ? texts[k].get() : nullptr;
        engine::RectTransform* icon = k < icons.size() ? icons[k].get() : nullptr;
        const engine::Vector2 size =
            k < original.size() ? (selected ? original[k] : downscaled[k]) : engine::Vector2{};
        if (rect && instant) {
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
            rect->SetSizeDelta({width, rect->sizeDelta().y});
        } else if (rect) {
            engine::Tweens::Kill(rect);
            engine::UITweens::AnchorPos(rect, {x, rect->anchoredPosition().y}, timeToTween)
                .SetEase(tweenEasing);
            engine::UITweens::SizeDelta(rect, {width, rect->sizeDelta().y}, timeToTween).SetEase(tweenEasing);
        }
        x += width;
        // Below here only the label and icon are touched. x has moved on already, so a locked tab
        // still takes up its place in the row.
        if (!tab->interactable()) continue;
        if (instant) {
            if (label) SetAlpha(label, selected ? 1.0f : 0.0f);
            if (icon) {
                icon->SetSizeDelta(size);
                icon->SetAnchoredPosition(selected ? engine::Vector2{0, -30} : engine::Vector2{0, lowered});
            }
            continue;
        }
        // The old label fades out in the first half and the new one fades in during the second, so
        // at 0.3 s they trade places at 0.15 s.
        const float half = timeToTween / 2;
        if (label) {
            engine::Tweens::Kill(label);
            if (selected)
                engine::UITweens::Fade(label, 1, half).SetDelay(half);
            else
                engine::UITweens::Fade(label, 0, half);
        }
        if (icon) {
            engine::Tweens::Kill(icon);
            engine::UITweens::SizeDelta(icon, size, timeToTween);
            engine::UITweens::AnchorPosY(icon, selected ? originalAnchor[k].y : lowered, timeToTween);
        }
    }
}

void ScreenNavigation::UnlockToggles() {
    for (const auto& ref : navigation)
        if (engine::Toggle* tab = ref.get()) tab->SetInteractable(!tab->isOn());
}

engine::GameObject* ScreenNavigation::GetTalentsToggleRoot() const {
    engine::Toggle* tab = navigation.empty() ? nullptr : navigation[0].get();
    return tab ? tab->gameObject() : nullptr;
}

void ScreenNavigation::EnableWorldFxFTUE() {
    if (engine::ParticleSystem* fx = worldFX.get()) fx->Play(true);
}

void ScreenNavigation::Update() {
    // Layout sets rectWidth to the width it used, so one change of width causes one new layout and
    // not one per frame.
    if (engine::RectTransform* area = container.get();
        area && !engine::Approximately(area->rect().width, rectWidth)) {
        engine::Log::Info(engine::Format("ScreenNavigation: the strip is {0} wide now; laying out again",
                                         area->rect().width));
        Layout(lastIdx, true);
    }
    // This only locks the tabs, and once the first is locked it stops going over them.
    // UnlockToggles, or a tab being switched off, makes them tappable again.
    engine::Toggle* talents = navigation.empty() ? nullptr : navigation[0].get();
    if (!UIManager::Instance()->inputAllowed && talents && talents->interactable())
        for (const auto& ref : navigation)
            if (engine::Toggle* tab = ref.get()) tab->SetInteractable(false);
}

}  // namespace Orvik::UI
