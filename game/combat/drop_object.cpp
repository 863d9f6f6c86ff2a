/*
 * Flies a drop from its launch point to the street. Launch draws the random parts of the flight
 * and resets its clock; Update then moves the object by the curve or the physics step until that
 * step clears launched and reports the landing through the virtual SetHitGround. After that the
 * base leaves the transform alone, so derived classes can move the object themselves.
 */
#include "game/combat/drop_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/physics/physics.h"
#include "game/core/runtime.h"

namespace Orvik::RuntimeFlow {

namespace {

float Draw(engine::Vector2 range) {
    return engine::Random::Range(range.x, range.y);
}

// The curve with its key at `index` moved to that value, keeping its time, with flat tangents.
void SetKeyValue(engine::AnimationCurve& curve, int index, float value) {
    // Also covers a caller that passes length() - 1, which is -1 for an empty curve.
    if (curve.length() == 0) return;
    curve.MoveKey(index, engine::Keyframe{curve[index].time, value, 0, 0});
}

}  // namespace

// The spread is built around forward and only then turned, so both angles are measured from the
// sector's own direction.
engine::Vector3 DropObject::Sector::GetRandomDirection() const {
    const float tilt = engine::Random::Range(-angleY, angleY);
    const float turn = engine::Random::Range(-angleX, angleX);
    const engine::Quaternion spread = engine::Euler(tilt, turn, 0);
    return engine::Normalize(engine::LookRotation(direction) * (spread * engine::Vector3Forward));
}

void DropObject::Reflect(engine::Fields& f) {
    f("yCurve", yCurve);
    f("xCurve", xCurve);
    f("xDistance", xDistance);
    f("addedXDistance", addedXDistance);
    f("flyTime", flyTime);
    f("addedFlyTime", addedFlyTime);
    f("needZLaunch", needZLaunch);
    f("zDistance", zDistance);
    f("addedZDistance", addedZDistance);
    f("meshRenderer", meshRenderer);
    f("groundLayer", groundLayer);
    f("_useRaycast", _useRaycast);
    f("_sectors", _sectors);
    f("_force", _force);
    f("_bounceCount", _bounceCount);
    f("_bounceDemping", _bounceDemping);
}

float DropObject::DeltaTime() {
    if (Runtime* runtime = Runtime::Instance()) return runtime->DeltaTime();
    return static_cast<float>(engine::Time::deltaTime());
}

void DropObject::SetHitGround(bool value) {
    if (value != hitGround) hitGround = value;
}

void DropObject::Awake() {
    // Without a renderer the size stays zero, and the curve step then waits for a height below 0
    // before it casts its ground ray.
    if (engine::MeshRenderer* renderer = meshRenderer.get()) size = renderer->bounds().size();
}

void DropObject::Launch(engine::Vector3 launchPos) {
    startPos = launchPos;
    // yCurve holds absolute heights, so its first key has to follow the launch height.
    SetKeyValue(yCurve, 0, startPos.y);
    xLaunchDirection = engine::Random::value() < 0.5f ? -1.0f : 1.0f;
    passedTime = 0;
    addedLaunchXDistance = Draw(addedXDistance);
    addedLaunchFlyTime = Draw(addedFlyTime);
    if (needZLaunch) {
        generatedAngle = engine::Random::Range(0.0f, 360.0f);
        const float radians = generatedAngle * engine::Deg2Rad;
        // The cosine decides the depth: an angle of 0 flies fully towards +z, 180 fully towards
        // -z, and 90 hardly leaves the line.
        launchDirection = {std::sin(radians), 1, std::cos(radians)};
        addedLaunchZDistance = Draw(addedZDistance);
    }
    launched = true;
    needGroundRaycast = true;
    if (_useRaycast && !_sectors.empty()) {
        // Without a sector the object keeps the velocity and bounces it had before.
        const Sector& sector = _sectors.size() == 1
                                   ? _sectors.front()
                                   : _sectors[engine::Random::Range(0, static_cast<int>(_sectors.size()))];
        _velocity = sector.GetRandomDirection() * _force;
        _bounce = _bounceCount;
    }
}

void DropObject::Update() {
    if (!launched) return;
    if (_useRaycast)
        PhysicsStep();
    else
        CurveStep();
}

void DropObject::CurveStep() {
    const float total = flyTime + addedLaunchFlyTime;
    // Tested before the division below, so a total time of 0 lands at once instead of dividing by
    // zero.
    if (passedTime >= total) {
        launched = false;
        SetHitGround(true);
        return;
    }
    const float f = passedTime / total;
    const float sideways = xCurve.Evaluate(f);
    const float y = yCurve.Evaluate(f);
    const float x = startPos.x + xLaunchDirection * sideways * (xDistance + addedLaunchXDistance);
    float z = startPos.z;
    // One ray per launch, at the first frame whose curve height is under the object's own height.
    // This frame keeps the height already read; a moved end key counts from the next one.
    if (y < size.y && needGroundRaycast && needZLaunch) {
        needGroundRaycast = false;
        CastGroundRay();
    }
    if (needZLaunch) z += launchDirection.z * sideways * (zDistance + addedLaunchZDistance);
    transform()->SetPosition({x, y, z});
    passedTime += DeltaTime();
}

void DropObject::CastGroundRay() {
    // 45 degrees below the horizontal, leaning to the side of the depth launch (0 counts as +).
    const float side = launchDirection.z < 0 ? -1.0f : 1.0f;
    castDirection =
        engine::AngleAxis(-45.0f * side, engine::Vector3Right) * engine::Vector3Down * CastDistance;
    const engine::Vector3 origin = transform()->position() + engine::Vector3Forward * (size.z / 2);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, castDirection, hit, CastDistance, groundLayer))
        SetKeyValue(yCurve, yCurve.length() - 1, hit.point.y);
}

void DropObject::PhysicsStep() {
    // This mode runs on the engine's frame time, while the curve mode counts the time DeltaTime()
    // gives.
    const float dt = static_cast<float>(engine::Time::deltaTime());
    // The velocity drifts towards gravity; gravity is not an acceleration here.
    _velocity = engine::Lerp(_velocity, engine::Physics::gravity(), dt);
    engine::Transform* t = transform();
    // Ground is looked for 0.5 ahead along the velocity, which needs a direction and so cannot be
    // zero. A plane once found is kept, without further rays, until the object is no longer on its
    // front side.
    if (!_hitPlane && engine::SqrMagnitude(_velocity) > 0) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(t->position(), _velocity, hit, 0.5f, groundLayer)) {
            _hit = hit;
            _hitPlane = engine::Plane(hit.normal, hit.point);
        }
    }
    if (_hitPlane && !_hitPlane->GetSide(t->position())) {
        t->SetPosition(_hit.point);
        // With _bounceCount 2 the first two contacts bounce and the third lands.
        if (_bounce <= 0) {
            SetHitGround(true);
            launched = false;
        } else {
            // A bounce only loses speed: a loss above the speed stops the object, never turns it.
            const float speed = std::max(0.0f, engine::Magnitude(_velocity) - _bounceDemping);
            // A speed of 3 with a loss of 0.2 leaves 2.8, then the direction is mirrored about the
            // ground's normal.
            _velocity = engine::Reflect(engine::ClampMagnitude(_velocity, speed), _hitPlane->normal);
            --_bounce;
        }
        // The next contact needs a fresh ray. The object rests at the contact point for this frame
        // and moves on in the next.
        _hitPlane.reset();
        return;
    }
    t->SetPosition(t->position() + _velocity * dt * 2.0f);
}

}  // namespace Orvik::RuntimeFlow
