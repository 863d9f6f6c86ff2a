/*
 * Places the game camera and blends short focus moves into its follow pose. On each LateUpdate the
 * base pose comes from the proxy if one lives, else from the tracked target; the current focus is
 * mixed in by its weight, and the result goes into the static pose that SceneLoaded puts back. A
 * focus works in two halves: Step, run by its tween, advances the focus's own pose, physics and
 * the time scale, and LateUpdate only reads that pose. StartFocus readies the one shared player,
 * but nothing moves until the caller calls Play on it.
 */
#include "game/flow/eye.h"

#include <utility>

#include "engine/core/find.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/physics/physics.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/core/runtime.h"
#include "game/core/utility/time_manager.h"
#include "game/save/inventory.h"

engine::Vector3 Eye::eyePosition{0.0f, 0.0f, 0.0f};
engine::Quaternion Eye::eyeRotation = engine::QuaternionIdentity;

namespace {

// Repeats the initial values given above; change both together, or the pose after a reset differs
// from the one at start-up.
engine::StaticReset resetEyePose{[] {
    Eye::eyePosition = engine::Vector3(0.0f, 0.0f, 0.0f);
    Eye::eyeRotation = engine::QuaternionIdentity;
}};

// The physics world steps by this much on each update of a playing focus.
constexpr float kFocusPhysicsStep = 0.005f;

// Real time, not game time, so the cool-down measured with it does not stretch with the slow
// motion a focus asks for.
float RealTime() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

// The focus's goal keeps the camera's own value on every axis the flags leave out.
engine::Vector3 KeepAxes(engine::Vector3 goal, const engine::Vector3& current, engine::AxisConstraint axes) {
    // With only X set, a goal of (4, 2, 9) and a current value of (1, 3, 5) give (4, 3, 5).
    if (!engine::HasAxis(axes, engine::AxisConstraint::X)) goal.x = current.x;
    if (!engine::HasAxis(axes, engine::AxisConstraint::Y)) goal.y = current.y;
    if (!engine::HasAxis(axes, engine::AxisConstraint::Z)) goal.z = current.z;
    return goal;
}

}  // namespace

// The focus player and its presets.

Eye::FocusTweener::FocusTweener() : _timeOwner(std::make_unique<engine::Object>()) {
    // The time-scale registry is keyed by engine objects, which this class is not, so each
    // instance makes an object of its own to stand for it.
    _timeOwner->SetName("[Eye Focus]");
}

// Delegating to the default constructor gives the copy its own registry key; with a shared key one
// player's time scale would overwrite another's.
Eye::FocusTweener::FocusTweener(const FocusTweener& preset) : FocusTweener() {
    SetParams(preset, nullptr);
}

Eye::FocusTweener::FocusTweener(Eye* eye, engine::Transform* transform) : FocusTweener() {
    _eye = eye;
    _transform = transform;
}

// A running tween goes on, but the callback is dropped, because SetParams stores the null one. The
// self-check keeps an assignment to itself from losing it.
Eye::FocusTweener& Eye::FocusTweener::operator=(const FocusTweener& preset) {
    if (this != &preset) SetParams(preset, nullptr);
    return *this;
}

Eye::FocusTweener::~FocusTweener() {
    // The tween writes into this object.
    _tweenerPosition.Kill();
}

void Eye::FocusTweener::SetParams(const FocusTweener& preset, std::function<void()> callback) {
    _cb = std::move(callback);
    // The preset's value replaces the last completion time, so StartFocus has to test the
    // cool-down before it gets here.
    endTime = preset.endTime;
    _duration = preset._duration;
    _curveWeight = preset._curveWeight;
    _offset = preset._offset;
    _axisRotation = preset._axisRotation;
    _curveRotation = preset._curveRotation;
    _axisPosition = preset._axisPosition;
    _curvePosition = preset._curvePosition;
    _useSlowmotion = preset._useSlowmotion;
    _curveSlowMotion = preset._curveSlowMotion;
    _useSlowmotionPhysics = preset._useSlowmotionPhysics;
    DebugMode = preset.DebugMode;
}

engine::Transform* Eye::FocusTweener::CameraTransform() const {
    Eye* eye = _eye.get();
    return eye ? eye->CameraTransform() : nullptr;
}

Eye::FocusTweener* Eye::FocusTweener::Play(float timeScale) {
    // Tested before the Kill below, which would end the tween. A restart in mid-focus thus goes on
    // from the pose already reached instead of jumping back to the camera's.
    if (!_tweenerPosition.IsActive()) {
        if (const engine::Transform* camera = CameraTransform()) {
            _position = camera->position();
            _rotation = camera->rotation();
        }
    }
    // The tween reads its start value from here, so this must be 0 before the tween is made. With
    // a _duration of 0.8 and a timeScale of 0.5 it then reaches 1 after 0.4 real seconds.
    _time = 0.0f;
    _tweenerPosition.Kill();
    // The tween belongs to the rig, so it goes with it; the rig then gives physics back.
    _tweenerPosition = engine::Tweens::To([this] { return _time; }, [this](float t) { _time = t; }, 1.0f,
                                          _duration * timeScale, _eye.get())
                           .SetUpdate(true)
                           .OnUpdate([this] { Step(); })
                           .OnComplete([this] { OnComplete(); });
    // From here on physics moves only through Step. The flag records that this player switched it
    // off, so Release knows whether there is anything to give back.
    if (_useSlowmotionPhysics) {
        engine::Physics::SetAutoSimulation(false);
        _holdsPhysics = true;
    }
    return this;
}

// Runs with _time already advanced by the tween. If the camera or the tracked point is gone, only
// the pose stands still; physics and the time scale carry on, or the world would freeze until the
// focus ends.
void Eye::FocusTweener::Step() {
    const engine::Transform* camera = CameraTransform();
    const engine::Transform* target = _transform.get();
    if (camera && target) {
        const engine::Vector3 point = target->position();
        // The offset is added before the axes are filtered, so it has no effect on an axis the
        // flags leave out.
        const engine::Vector3 goalPosition = KeepAxes(point + _offset, camera->position(), _axisPosition);
        // The axis flags work on Euler angles, so the look rotation is taken apart into angles,
        // filtered and put together again.
        const engine::Vector3 look =
            engine::EulerAngles(engine::LookRotation(engine::Normalize(point - camera->position())));
        const engine::Quaternion goalRotation =
            engine::Euler(KeepAxes(look, camera->eulerAngles(), _axisRotation));
        // From the last blend on: each update closes that share of what is left.
        _position = engine::Lerp(_position, goalPosition, engine::Clamp01(_curvePosition.Evaluate(_time)));
        // A share of 0.25 on two updates in a row leaves 0.75 × 0.75 = 0.5625 of the turn. The
        // clamp keeps a curve that overshoots from turning past the goal.
        _rotation = engine::Slerp(_rotation, goalRotation, engine::Clamp01(_curveRotation.Evaluate(_time)));
    }
    // A fixed step for each update, not one scaled by frame time: 60 updates move physics on by
    // 0.3 seconds.
    if (_useSlowmotionPhysics) engine::Physics::Simulate(kFocusPhysicsStep);
    if (_useSlowmotion)
        TimeManager::Instance()->SetTimeScale(_timeOwner.get(), _curveSlowMotion.Evaluate(_time));
}

void Eye::FocusTweener::OnComplete() {
    // Back at 0 the weight is the curve's start value, 0 on the default curve, so LateUpdate shows
    // the plain follow pose again.
    _time = 0.0f;
    if (_cb) _cb();
    endTime = RealTime();
    Release();
    TimeManager::Instance()->SetTimeScale(_timeOwner.get(), 1.0f);
}

void Eye::FocusTweener::Kill() {
    if (_cb) _cb();
    _tweenerPosition.Kill();
    // The weight may still be above zero after a stop, so the focus pose becomes what the camera
    // shows now and LateUpdate does not blend towards an older one.
    if (const engine::Transform* camera = CameraTransform()) {
        _position = camera->position();
        _rotation = camera->rotation();
    }
    Release();
    TimeManager::Instance()->RemoveOwner(_timeOwner.get());
}

// Does nothing unless this player holds physics, so Kill, OnComplete and the rig's OnDestroy may
// each call it, even one after another.
void Eye::FocusTweener::Release() {
    if (!_holdsPhysics) return;
    engine::Physics::SetAutoSimulation(true);
    _holdsPhysics = false;
}

// On the live player, what these setters change lasts until the next StartFocus copies a preset
// over it. Step reads the track, axes and offset on each update, so they act even in mid-focus;
// the duration is read only by Play.
Eye::FocusTweener* Eye::FocusTweener::SetEye(Eye* eye) {
    _eye = eye;
    return this;
}
Eye::FocusTweener* Eye::FocusTweener::SetTrack(engine::Transform* transform) {
    _transform = transform;
    return this;
}
Eye::FocusTweener* Eye::FocusTweener::SetTrackRotation(engine::AxisConstraint axes) {
    _axisRotation = axes;
    return this;
}
Eye::FocusTweener* Eye::FocusTweener::SetTrackPosition(engine::AxisConstraint axes) {
    _axisPosition = axes;
    return this;
}
Eye::FocusTweener* Eye::FocusTweener::SetOffset(engine::Vector3 offset) {
    _offset = offset;
    return this;
}
Eye::FocusTweener* Eye::FocusTweener::SetDuration(float duration) {
    _duration = duration;
    return this;
}

// The rig.

void Eye::Setup() {
    currentFocusTweener.reset();
    TimeManager::Instance()->SetTimeScale(this, 1.0f);
}

void Eye::OnEnable() {
    _unloaded =
        engine::SceneManager::sceneUnloaded().Subscribe([this](engine::Scene s) { SceneUnloaded(s); });
    _loaded = engine::SceneManager::sceneLoaded().Subscribe(
        [this](engine::Scene s, engine::LoadSceneMode) { SceneLoaded(s); });
}

void Eye::OnDisable() {
    _unloaded.Reset();
    _loaded.Reset();
}

// Does the clean-up of Kill without running the callback or reading the camera's pose.
void Eye::OnDestroy() {
    FocusTweener* focus = currentFocusTweener.get();
    if (!focus) return;
    // A reload in the middle of a focus: its tween dies with the rig, without completing.
    focus->_tweenerPosition.Kill();
    focus->Release();
    // Never makes a registry while the application shuts down.
    if (auto* times = engine::FindObjectOfType<TimeManager>()) times->RemoveOwner(focus->_timeOwner.get());
}

void Eye::SceneUnloaded(engine::Scene scene) {
    if (scene.name() == "Loading") gameObject()->SetActive(true);
}

void Eye::SceneLoaded(engine::Scene) {
    CameraTransform()->SetPositionAndRotation(eyePosition, eyeRotation);
}

engine::Camera* Eye::Camera() {
    // A camera on the rig's own object wins over one on a child. Only a find is kept: while there
    // is none, each call looks again.
    if (!_camera) _camera = GetComponent<engine::Camera>();
    if (!_camera) _camera = GetComponentInChildren<engine::Camera>(true);
    return _camera.get();
}

engine::Transform* Eye::CameraTransform() {
    engine::Camera* camera = Camera();
    return camera ? camera->transform() : transform();
}

// Starting at the camera's pose keeps the view from jumping when LateUpdate switches to the proxy.
// End one proxy before beginning the next, since _proxy refers only to the latest.
engine::Transform* Eye::BeginProxy() {
    const engine::Transform* camera = CameraTransform();
    engine::GameObject* proxy = engine::GameObject::Create("[Eye Proxy]");
    proxy->transform()->SetPositionAndRotation(camera->position(), camera->rotation());
    _proxy = proxy->transform();
    return proxy->transform();
}

void Eye::EndProxy(float duration) {
    const engine::Transform* target = _target.get();
    if (!target) {
        // Callers track the hero before they begin a proxy; without one the camera stays put.
        engine::Log::Error("Eye: EndProxy without a target; the proxy ends at once");
        EndProxyTo(0.0f, engine::Vector3(0.0f));
        return;
    }
    // The goal is worked out once, here. A target that moves on is not chased; the camera takes up
    // its real pose when the proxy is gone.
    EndProxyTo(duration, GetTargetPosition(target->position()));
}

void Eye::EndProxy(float duration, engine::Vector3 point) {
    EndProxyTo(duration, GetTargetPosition(point));
}

void Eye::EndProxyTo(float duration, engine::Vector3 goal) {
    engine::Transform* proxy = _proxy.get();
    if (!proxy) return;
    if (engine::Approximately(duration, 0.0f)) {
        engine::Destroy(proxy->gameObject());
        return;
    }
    // Both tweens last equally long, so the end of the move can stand for the end of both.
    engine::TransformTweens::RotateQuaternion(proxy, GetTargetRotation(), duration);
    engine::TransformTweens::Move(proxy, goal, duration).OnComplete([proxy] {
        engine::Destroy(proxy->gameObject());
    });
}

engine::Vector3 Eye::GetTargetPosition(engine::Vector3 point) const {
    return point + GetShake() + _offset + additionalOffset;
}

engine::Quaternion Eye::GetTargetRotation() const {
    return engine::Euler(_angle);
}

engine::Vector3 Eye::GetShake() const {
    const Shake* strongest = nullptr;
    float longest = 0.0f;
    for (const Shake* s : shakes) {
        if (!s) continue;
        // Shakes do not add up: of offsets 0.1 and 0.3 long only the second counts. Their squares,
        // 0.01 and 0.09, sort the same way and spare the square root.
        const float length = engine::SqrMagnitude(s->Position);
        if (!strongest || length > longest) {
            strongest = s;
            longest = length;
        }
    }
    return strongest ? strongest->Position : engine::Vector3Zero;
}

// LateUpdate calls this after moving the camera, so the stored pose includes any shake and focus
// blend.
void Eye::FixEyePosition() {
    const engine::Transform* camera = CameraTransform();
    eyePosition = camera->position();
    eyeRotation = camera->rotation();
}

void Eye::ApplyNextLevelPosition(float x) {
    // With the default offset (0, 0, 5), no shake and no additional offset, x = 2 gives (2, 0, 1)
    // + (0, 0, 5) = (2, 0, 6).
    eyePosition = GetTargetPosition({x, 0.0f, 1.0f});
    eyeRotation = GetTargetRotation();
    if (Inventory::Instance()->ftueStages.Value().firstTutorial && !Runtime::IsPolygon()) {
        // Here y and z are taken as they are, not added to a followed point; the defaults with x =
        // 2 give (2, 3, -10).
        eyePosition = {x, lobbyYOffset, lobbyZOffset};
        eyeRotation = engine::Euler(lobbyCameraRotation);
    }
    // The camera is set by hand because, once the target is reset, LateUpdate returns early unless
    // a proxy lives.
    CameraTransform()->SetPositionAndRotation(eyePosition, eyeRotation);
    _target.Reset();
}

void Eye::UpdateImmediately() {
    const engine::Transform* target = _target.get();
    if (!target) return;
    CameraTransform()->SetPositionAndRotation(GetTargetPosition(target->position()), GetTargetRotation());
}

void Eye::LateUpdate() {
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (const engine::Transform* proxy = _proxy.get()) {
        // Only the shake is added: the proxy already stands where the camera should be, and
        // GetTargetPosition would put the follow offset on top.
        position = proxy->position() + GetShake();
        rotation = proxy->rotation();
    } else if (const engine::Transform* target = _target.get()) {
        position = GetTargetPosition(target->position());
        rotation = GetTargetRotation();
    } else {
        return;  // a tween or a sequence may be moving the camera
    }
    const float w = currentFocusTweener ? engine::Clamp01(currentFocusTweener->GetWaight()) : 0.0f;
    // No smoothing of the follow: with no focus weight the camera sits exactly on the base pose.
    if (w > 0.0f) {
        // At a weight of 0.5, a base x of 0 and a focus x of 4 put the camera at 2.
        position = engine::Lerp(position, currentFocusTweener->_position, w);
        rotation = engine::Slerp(rotation, currentFocusTweener->_rotation, w);
    }
    CameraTransform()->SetPositionAndRotation(position, rotation);
    FixEyePosition();
}

// The order matters: a running focus is stopped while its own callback is still in place, then the
// cool-down is tested against its endTime, and only then do the new settings overwrite both.
Eye::FocusTweener* Eye::StartFocus(const FocusTweener& preset, engine::Transform* transform,
                                   std::function<void()> callback, bool toss) {
    if (!currentFocusTweener) {
        currentFocusTweener = std::make_unique<FocusTweener>(preset);
        currentFocusTweener->_eye = this;
        currentFocusTweener->_transform = transform;
    }
    FocusTweener& player = *currentFocusTweener;
    if (player._tweenerPosition.IsActive()) {
        player.Kill();
        // The stopped focus's callback runs a second time and its end starts the cool-down.
        if (toss) player.OnComplete();
    }
    // With the last end at 10 and a cool-down of 2, a throw at 11.5 is refused and one at 12 goes
    // through. The caller must check for null before it calls Play.
    if (toss && RealTime() < player.endTime + _tossFocusCooldown) {
        if (callback) callback();
        return nullptr;
    }
    player.SetParams(preset, std::move(callback));
    player._eye = this;
    player._transform = transform;
    return &player;
}

Eye::FocusTweener* Eye::Focus(engine::Transform* transform) {
    return StartFocus(_focusTweener, transform, nullptr, false);
}

Eye::FocusTweener* Eye::BossFocus(engine::Transform* transform, std::function<void()> callback) {
    return StartFocus(_bossTweener, transform, std::move(callback), false);
}

// The one preset that obeys the cool-down, though the end it counts from may be that of another
// kind of focus.
Eye::FocusTweener* Eye::TossFocus(engine::Transform* transform, std::function<void()> callback) {
    return StartFocus(_tossTweener, transform, std::move(callback), true);
}

Eye::FocusTweener* Eye::ArcadeFocus(engine::Transform* transform) {
    return StartFocus(_arcadeTweener, transform, nullptr, false);
}

// The header's extern declaration keeps other units from instantiating the template, so they need
// this definition to link.
template class Singleton<Eye>;
