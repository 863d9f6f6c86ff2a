/*
 * Draws the game-over UI camera into a render texture shown on a full-screen image, and sends
 * coins or tokens across that picture to their counters. InitializeScreen settles leftover amounts
 * and, after a short wait, makes the texture and ties it to image and camera; showing and hiding
 * the screen switch that camera on and off. Both animation calls run through Play, which parks the
 * amount first, then splits it over pooled objects started one after another. Inventory holds the
 * balances and the parked amounts.
 */
#include "game/ui/results/widget_game_over_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/core/runtime.h"
#include "game/core/utility/pool.h"
#include "game/core/utility/waiters.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"
#include "game/save/saturated_sum.h"
#include "game/ui/coins_counter.h"
#include "game/ui/results/over_ui_object.h"
#include "game/ui/tokens_counter.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_util.h"

namespace Orvik::UI {

void WidgetGameOverUI::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    // This is the RawImage that displays the picture; the render texture itself is built at run
    // time and so has no entry here.
    f("gameOverUITexture", gameOverUITexture);
    f("fxTokenSpawnDurationOffset", fxTokenSpawnDurationOffset);
    f("fxCoinSpawnDurationOffset", fxCoinSpawnDurationOffset);
}

void WidgetGameOverUI::InitializeScreen() {
    screenType = ScreenType::WIDGET_GAME_OVER_UI;
    // No flight of this scene has started yet: whatever is parked was cut short by a reload.
    Inventory::Instance()->SettleInFlight();
    // The widget may be gone by the time the wait ends, so the callback holds a Ref and tests it
    // before touching any member.
    engine::Ref<WidgetGameOverUI> self(this);
    if (UIManager* ui = UIManager::Instance())
        Waiters::Wait(*ui, 0.1f, [self] {
            if (!self || !self->gameOverUITexture) return;
            engine::RawImage* image = self->gameOverUITexture.get();
            const engine::Rect rect = image->rectTransform()->rect();
            // The texture takes the image's size as it stands after the wait, rounded to whole
            // pixels. The floor of 1 keeps an empty rect from asking for a zero-sized texture: a
            // width of 720.6 gives 721, a width of 0 gives 1.
            const int width = std::max(1, static_cast<int>(std::round(rect.width)));
            const int height = std::max(1, static_cast<int>(std::round(rect.height)));
            // The widget owns the texture, while the image and the camera are handed only a bare
            // pointer to it.
            self->texture_ = std::make_unique<engine::RenderTexture>(width, height, 16);
            self->texture_->SetAntiAliasing(1);
            image->SetTexture(self->texture_.get());
            if (Runtime* runtime = Runtime::Instance())
                if (engine::Camera* camera = runtime->_gameOverUICamera.get())
                    camera->SetTargetTexture(self->texture_.get());
        });
}

void WidgetGameOverUI::SetCameraActive(bool active) {
    if (Runtime* runtime = Runtime::Instance())
        if (engine::Camera* camera = runtime->_gameOverUICamera.get())
            camera->gameObject()->SetActive(active);
}

void WidgetGameOverUI::Show(Action onComplete) {
    Screen::Show(std::move(onComplete));
    SetCameraActive(true);
}

void WidgetGameOverUI::ShowInstant() {
    Screen::ShowInstant();
    SetCameraActive(true);
}

void WidgetGameOverUI::Hide(Action onComplete) {
    Screen::Hide(std::move(onComplete));
    SetCameraActive(false);
}

void WidgetGameOverUI::HideInstant() {
    Screen::HideInstant();
    SetCameraActive(false);
}

void WidgetGameOverUI::OnCompositionChanged() {
    Screen::OnCompositionChanged();
    Runtime* runtime = Runtime::Instance();
    engine::Camera* overUI = runtime ? runtime->_gameOverUICamera.get() : nullptr;
    engine::Camera* main = Eye::Instance()->Camera();
    if (!overUI || !main) return;
    // With the same field of view, place and rotation, a world point falls on the same spot in
    // both views, so flights line up with what the main camera shows.
    overUI->SetFieldOfView(main->fieldOfView());
    overUI->transform()->SetPositionAndRotation(main->transform()->position(), main->transform()->rotation());
}

void WidgetGameOverUI::PlayGetCoinsAnimation(engine::Transform* parent, engine::GameObject* widget, int count,
                                             int overallCoinsValue, float dist, bool credit) {
    Play(Currency::Coins, parent, widget, count, overallCoinsValue, dist, credit);
}

void WidgetGameOverUI::PlayGetTokensAnimation(engine::Transform* parent, engine::GameObject* widget,
                                              int count, int overallTokensValue, float dist, bool credit) {
    Play(Currency::Tokens, parent, widget, count, overallTokensValue, dist, credit);
}

void WidgetGameOverUI::Play(Currency currency, engine::Transform* parent, engine::GameObject* widget,
                            int count, int overall, float dist, bool credit) {
    Inventory& save = *Inventory::Instance();
    const bool coins = currency == Currency::Coins;
    Runtime* runtime = Runtime::Instance();
    const engine::GameObject* objectTemplate =
        runtime ? (coins ? runtime->_coinPfb.get() : runtime->_tokenPfb.get()) : nullptr;
    UIManager* ui = UIManager::Instance();
    AnimatedCounter* counter = coins ? static_cast<AnimatedCounter*>(ui->GetScreen<CoinsCounter>())
                                     : static_cast<AnimatedCounter*>(ui->GetScreen<TokensCounter>());
    // This test comes before anything is parked, so an amount is either added to the balance here
    // or parked below, not both. The warning is kept for a positive count that can't fly; a count
    // of 0 or less is credited quietly.
    if (count <= 0 || !objectTemplate || !counter) {
        // Nothing to fly: the reward is still the player's.
        if (count > 0 && credit)
            engine::Log::Warning(engine::Format("WidgetGameOverUI: no {0} to fly {1} with; credited at once",
                                                objectTemplate ? "counter" : "object template", overall));
        if (overall > 0 && credit) {
            PlayerPrefsData<int>& balance = coins ? save.Coins : save.Tokens;
            balance.SetValue(SaturatedSum(balance.Value(), overall));
        }
        return;
    }
    // Zeroing the amount makes every share below 0, so the objects still fly but change no
    // balance.
    if (!credit)
        overall = 0;  // the objects carry nothing
    else if (coins)
        save.ParkCoinsInFlight(overall);
    else
        save.ParkTokensInFlight(overall);
    engine::Camera* main = Eye::Instance()->Camera();
    engine::Camera* overUI = runtime->_gameOverUICamera.get();
    // Points are worked out for the main camera and then shifted by the distance between the
    // cameras. With main at height 10 and the other at 0, a point at height 12 becomes 2. Only
    // position is corrected, so the rotations have to match already.
    const engine::Vector3 offset = main && overUI
                                       ? main->transform()->position() - overUI->transform()->position()
                                       : engine::Vector3Zero;
    const engine::Vector3 start = UIUtil::GetUIWdigetWorldPos(widget, main, dist) - offset;
    // A counter can name a more exact landing spot in counterT; otherwise its own object is the
    // target.
    engine::GameObject* target = counter->counterT ? counter->counterT->gameObject() : counter->gameObject();
    const engine::Vector3 destination = UIUtil::GetUIWdigetWorldPos(target, main, dist) - offset;
    const int share = overall / count;
    const float step = coins ? fxCoinSpawnDurationOffset : fxTokenSpawnDurationOffset;
    for (int i = 0; i < count; ++i) {
        // The last object also takes the remainder, so the shares add up to exactly what was
        // parked. 103 over 10 objects gives nine of 10 and one of 13; 5 over 10 gives nine of 0
        // and one of 5.
        const int value = i == count - 1 ? share + overall % count : share;
        if (coins)
            SpawnCoin(parent, start, destination, step * static_cast<float>(i), value);
        else
            SpawnToken(parent, start, destination, step * static_cast<float>(i), value);
    }
}

namespace {

// T is the flying component expected on the pooled object; Init gives it its route, its start
// delay and the value it carries.
template <class T>
void Spawn(const engine::GameObject* objectTemplate, engine::Transform* parent, engine::Vector3 start,
           engine::Vector3 destination, float delay, int value) {
    engine::GameObject* go = Pool::Instance()->Get(objectTemplate, parent);
    if (T* flying = go ? go->GetComponent<T>() : nullptr) {
        flying->Init(start, destination, delay, value);
        return;
    }
    engine::Log::Error(engine::Format("WidgetGameOverUI: the object template {0} has no flying component",
                                      objectTemplate ? objectTemplate->name() : std::string("(none)")));
}

}  // namespace

// Parks nothing itself: a caller other than Play that passes a value must have parked it
// beforehand. Runtime must exist, which Play has checked by the time it gets here.
void WidgetGameOverUI::SpawnCoin(engine::Transform* parent, engine::Vector3 startWorldPos,
                                 engine::Vector3 destinationWorldPos, float spawnTimeOffset, int itemValue) {
    Spawn<CoinOverUIObject>(Runtime::Instance()->_coinPfb.get(), parent, startWorldPos, destinationWorldPos,
                            spawnTimeOffset, itemValue);
}

void WidgetGameOverUI::SpawnToken(engine::Transform* parent, engine::Vector3 startWorldPos,
                                  engine::Vector3 destinationWorldPos, float spawnTimeOffset, int itemValue) {
    Spawn<TokenOverUIObject>(Runtime::Instance()->_tokenPfb.get(), parent, startWorldPos, destinationWorldPos,
                             spawnTimeOffset, itemValue);
}

}  // namespace Orvik::UI
