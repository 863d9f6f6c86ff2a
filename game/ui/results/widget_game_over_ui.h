#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/render_texture.h"
#include "engine/ui/raw_image.h"
#include "game/ui/screen.h"

namespace Orvik::UI {

// The full-screen picture of the game-over UI camera, over the rest of the interface: coins and
// tokens given with a flourish fly through it from a widget to their counter.
//
// A flown amount is parked in the save as in flight the moment the flight starts and each object
// moves its share into the balance when it lands, so a reload mid-flight loses nothing: the next
// start settles the rest. A count of 0 or less, or no object template, credits it all at once.
// A giver calls these inside its PrefsBatch, so the parked amount commits with what marks the reward
// given. With `credit` false the flight only shows: a purchase the store credits itself.
class WidgetGameOverUI : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override;
    void Show(Action onComplete = {}) override;
    void ShowInstant() override;
    void Hide(Action onComplete = {}) override;
    void HideInstant() override;
    // The game-over UI camera takes the main camera's field of view and place.
    void OnCompositionChanged() override;

    void PlayGetCoinsAnimation(engine::Transform* parent, engine::GameObject* widget, int count,
                               int overallCoinsValue, float dist, bool credit = true);
    void PlayGetTokensAnimation(engine::Transform* parent, engine::GameObject* widget, int count,
                                int overallTokensValue, float dist, bool credit = true);
    void SpawnCoin(engine::Transform* parent, engine::Vector3 startWorldPos,
                   engine::Vector3 destinationWorldPos, float spawnTimeOffset, int itemValue);
    void SpawnToken(engine::Transform* parent, engine::Vector3 startWorldPos,
                    engine::Vector3 destinationWorldPos, float spawnTimeOffset, int itemValue);

    engine::Ref<engine::RawImage> gameOverUITexture;
    float fxTokenSpawnDurationOffset = 0.015f;
    float fxCoinSpawnDurationOffset = 0.015f;

private:
    enum class Currency { Coins, Tokens };
    void Play(Currency currency, engine::Transform* parent, engine::GameObject* widget, int count,
              int overall, float dist, bool credit);
    void SetCameraActive(bool active);

    std::unique_ptr<engine::RenderTexture> texture_;
};

}  // namespace Orvik::UI
