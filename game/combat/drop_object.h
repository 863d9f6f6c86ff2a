#pragma once

#include <optional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/core/tags.h"
#include "engine/math/animation_curve.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "engine/physics/raycast_hit.h"
#include "engine/render/mesh_renderer.h"

namespace Orvik::RuntimeFlow {

// What a coin-like drop credits when it reaches its counter. Stored as numbers.
enum class DropType : int { Coin = 0, Key = 1, Token = 2 };
ENGINE_ENUM_NAMES(DropType, Coin, Key, Token)

// Everything an enemy drops: launched from the point of death, it flies a short arc and lands on
// the street. Two flight modes:
//   curve (_useRaycast false): height and sideways progress follow yCurve and xCurve over the
//     flight time, the curve's end height moved to the ground a ray finds when the arc also goes
//     in depth;
//   physics (_useRaycast true): a velocity drifting towards gravity, bouncing _bounceCount times
//     off ground of groundLayer and landing on the contact after.
// What happens on the ground belongs to the kinds of drop.
class DropObject : public engine::Behaviour {
public:
    // A cone of launch directions of the physics mode.
    struct Sector {
        engine::Vector3 direction{1, 0, 0};
        float angleX = 30;  // degrees, the largest turn left or right
        float angleY = 30;  // degrees, the largest tilt up or down
        void Reflect(engine::Fields& f) {
            f("direction", direction);
            f("angleX", angleX);
            f("angleY", angleY);
        }
        // Forward tilted by up to angleY and turned by up to angleX, then turned to look along
        // `direction`; unit length.
        engine::Vector3 GetRandomDirection() const;
    };

    // Reach of the curve mode's ground ray.
    static constexpr float CastDistance = 10;

    void Reflect(engine::Fields& f);

    bool HitGround() const { return hitGround; }
    // Stores a changed value; the kinds of drop react to landing here.
    virtual void SetHitGround(bool value);
    // Starts the flight from startPos, where the drop manager has just placed the object.
    virtual void Launch(engine::Vector3 startPos);

    // The creation step: size from meshRenderer's bounds.
    void Awake() override;
    // The flight, until the object lands.
    void Update() override;

    // Editor-set.
    engine::AnimationCurve yCurve{{0, 0}, {1, 1}};  // absolute height over normalised flight time
    engine::AnimationCurve xCurve{{0, 0}, {1, 1}};  // sideways progress, 0 to 1
    float xDistance = 2;
    engine::Vector2 addedXDistance{0, 0};
    float flyTime = 1;  // seconds of gameplay time
    engine::Vector2 addedFlyTime{0, 0};
    bool needZLaunch = false;
    float zDistance = 2;
    engine::Vector2 addedZDistance{0, 0};
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::LayerMask groundLayer;
    bool _useRaycast = true;
    std::vector<Sector> _sectors;
    float _force = 1;
    int _bounceCount = 2;
    float _bounceDemping = 0.2f;

    // The flight.
    bool launched = false;
    float xLaunchDirection = -1;
    // Since the launch (curve mode), or since the counter flight began (coins).
    float passedTime = 0;
    float addedLaunchXDistance = 0;
    float addedLaunchFlyTime = 0;
    engine::Vector3 startPos{0, 0, 0};
    bool hitGround = false;
    float generatedAngle = 0;
    engine::Vector3 launchDirection{0, 0, 0};  // only z is used
    float addedLaunchZDistance = 0;
    engine::Vector3 size{0, 0, 0};  // world size of the bounds, taken once
    bool needGroundRaycast = true;
    engine::Vector3 castDirection{0, 0, 0};
    engine::Vector3 _velocity{0, 0, 0};
    int _bounce = 0;
    std::optional<engine::Plane> _hitPlane;
    engine::RaycastHit _hit;

protected:
    // The gameplay frame time (the engine's when no game state runs).
    static float DeltaTime();

private:
    void CurveStep();
    void PhysicsStep();
    void CastGroundRay();
};

}  // namespace Orvik::RuntimeFlow
