#pragma once

#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween.h"
#include "game/combat/drop_object.h"
#include "game/core/utility/i_pool_object.h"

namespace Orvik::RuntimeFlow {

class DropCoin;

// The one spin of the landed coins of one drop: a single tween turns them all about the world's
// up, each from the rotation it landed with. A drop of a hundred coins costs one tween.
struct CoinSpin {
    float angle = 0;  // degrees turned since the spin began
    std::vector<engine::Ref<DropCoin>> coins;
    engine::Tween tween;
};

// A coin, golden coin, token or key: the pickup the player never touches. It lies in the street
// spinning until the drop manager collects the wave, then flies to its counter at the top of the
// screen, shrinking, and credits the save when it arrives.
class DropCoin : public DropObject, public IPoolObject {
public:
    void Reflect(engine::Fields& f);

    // Landing: the counter flight's start and time, the spin and the ground effects.
    void SetHitGround(bool value) override;
    // The base step, then one look switched on at random; scale and size taken from it.
    void Awake() override;
    void Update() override;
    // The spin dies with the object's activity.
    void OnDisable() override;

    // Starts the flight to the counter. A coin that has not landed yet draws its flight time now;
    // one that landed keeps the time drawn then.
    void FlyToCounter();
    // Joins the coin's spin (its own when the drop manager gave it none), starting it when it is
    // the first to land. A coin flying to its counter does not spin.
    void StartRotate();
    // Leaves the spin, which ends with its last coin.
    void StopRotation();
    // Run only as delayed calls by name, after the UI manager's counterHideDelay.
    void HideTokens();
    void HideKeys();

    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    // Scale back, flights and spin stopped, back to the object pool. Credits nothing.
    void ReturnToPool() override;

    // Editor-set.
    DropType dropType = DropType::Coin;
    engine::Vector2 rotateDurationRange{0, 0};  // seconds of one half turn
    float flyToCounterTime = 1.5f;              // seconds of gameplay time
    engine::Vector2 addedFlyToCounterTimeRange{0, 0};
    float finalScaleMultiplier = 0.75f;
    std::vector<engine::Ref<engine::GameObject>> visuals;
    std::vector<engine::Ref<engine::ParticleSystem>> groundFXS;

    float generatedRotateDuration = 0;
    engine::Vector3 finalLaunchPos{0, 0, 0};
    engine::Vector3 startScale{1, 1, 1};
    int amountPerCoin = 0;  // set by the drop manager when it collects the wave
    engine::Vector3 finalScale{1, 1, 1};
    bool flyingToCounter = false;
    // Not cleared on the way back to the pool: a coin launched again keeps it until it lands.
    float calculatedFlyTime = 0;
    // The running spin's tween while this coin turns with it.
    engine::Tween rotateTween;
    // Shared by the coins of one drop; set by the drop manager before the launch.
    std::shared_ptr<CoinSpin> spin;
    engine::Quaternion spinBase{1, 0, 0, 0};  // the world rotation it landed with

private:
    void Arrive();
    // Where the counter of this drop's type stands now; the last aim for a type without one.
    engine::Vector3 CounterPosition();
    // Schedules the hide of a shown counter whose flying items are all gone.
    void HideIdleCounters();
    void BookOnCurrentLevel();
    float DrawFlyTime() const;

    engine::Ref<engine::GameObject> _template;
};

}  // namespace Orvik::RuntimeFlow
