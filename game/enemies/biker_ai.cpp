/*
 * Steps a biker through FindTarget, Move, Wait, Charge, Attack and Landing, with Update running
 * the code of the current state once a frame. _timer is shared by the timed states, so a state
 * that hands over to the next one zeroes it. The depth lane is a shift laid over the position:
 * Update takes it off before the state code runs and puts it back afterwards, until the final run
 * drops it. StartRun builds the curve as a manually stepped tween, whose callbacks lead to RunStep
 * and at the end to Explode. The warning marker is detached on the way, so Explode or OnDestroy
 * has to destroy it separately.
 */
#include "game/enemies/biker_ai.h"

#include <cmath>

#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/tween/transform_tweens.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/combat/ragdoll.h"
#include "game/enemies/enemy.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

int BikerAI::offsetValue = 0;

namespace {

// Puts the lane count back to 0, so the lanes of the next bikers do not depend on how many were
// made before.
engine::StaticReset resetLanes{[] { BikerAI::offsetValue = 0; }};

}  // namespace

// Registers the tunable fields under their string names, after those of the base. Running state
// such as accelValue, rideDepth and deathSoundPlayed is left out, so a new field of that kind does
// not belong here.
void BikerAI::Reflect(engine::Fields& f) {
    AI::Reflect(f);
    f("head", head);
    f("yOffset", yOffset);
    f("bodyAnimator", bodyAnimator);
    f("bikeParts", bikeParts);
    f("shadowCasters", shadowCasters);
    f("lookAtTime", lookAtTime);
    f("lookBacktime", lookBacktime);
    f("lookBackEase", lookBackEase);
    f("dustFx", dustFx);
    f("accelStartTime", accelStartTime);
    f("accelTime", accelTime);
    f("accelSpeedAdd", accelSpeedAdd);
    f("accelYOffset", accelYOffset);
    f("accelXRot", accelXRot);
    f("delayBeforeStartAim", delayBeforeStartAim);
    f("appearY", appearY);
    f("appearOffsetX", appearOffsetX);
    f("distanceAttack", distanceAttack);
    f("suicideEase", suicideEase);
    f("warning", warning);
    f("warnings", warnings);
    f("warningNotification", warningNotification);
    f("smokeFx", smokeFx);
    f("trailFx", trailFx);
    f("explosionForce", explosionForce);
    f("explosionVectorX", explosionVectorX);
    f("explosionVectorZ", explosionVectorZ);
    f("explosionNormalY", explosionNormalY);
    f("fromToTiltAngle", fromToTiltAngle);
    f("explosionYOffset", explosionYOffset);
    f("offsetQueue", offsetQueue);
    f("deathSoundOffset", deathSoundOffset);
}

// Reports the first fault found, or an empty string when there is none. Each text begins with a
// verb, so a name can be put in front of it.
std::string BikerAI::TemplateFault() const {
    if (!warning) return "gives its BikerAI no warning marker (warning)";
    if (!head) return "gives its BikerAI no head to turn (head)";
    if (!bodyAnimator) return "gives its BikerAI no rider's animator (bodyAnimator)";
    if (offsetQueue.empty()) return "gives its BikerAI no depth lanes (offsetQueue)";
    return {};
}

void BikerAI::Awake() {
    // Counted before use, so with the default lanes {-1, 0, 1} the first biker gets index 1 and
    // offset 0, the second index 2 and offset 1, and the third index 0 and offset -1.
    offsetValue += 1;
    // A template without lanes is refused when the table loads; a copy made anyway rides lane 0.
    if (offsetQueue.empty()) return;
    const int i = offsetValue % static_cast<int>(offsetQueue.size());
    currentUnitOffset = engine::Vector3Forward * offsetQueue[static_cast<size_t>(i)];
}

void BikerAI::OnSetup() {
    Enemy()->RemoveFromCharacterLayer();
    // Free of the lane shift: Awake only works the shift out and Update is what adds it. Ride and
    // FindTarget return to this depth each frame.
    rideDepth = transform()->position().z;
}

void BikerAI::OnDestroy() {
    // Until Charge the marker is a child and goes with the biker; once detached it would stay in
    // the scene. Explode destroys it as well, which is why the reference is tested first.
    if (engine::Transform* marker = warning.get(); marker && marker->parent() != transform())
        engine::Destroy(marker->gameObject());
    RemoveTossForbidden();
}

ITarget* BikerAI::FindTargetLocal() {
    Character* hero = LevelHero();
    return hero && !hero->IsDead() ? hero : nullptr;
}

// A direction with x of exactly 0 counts as left, so the result is never 0 and can be used as a
// factor for turns and speeds.
float BikerAI::Side() {
    return Enemy()->Direction().x > 0 ? 1.0f : -1.0f;
}

// Starts at the screen edge the biker rides towards and goes further out by appearOffsetX. With
// direction x 1 and the default 2, it lies 2 units to the right of the right edge. Without a
// location, x is counted from 0 and the depth is rideDepth.
engine::Vector3 BikerAI::ParkingPoint() {
    class Enemy* enemy = Enemy();
    Location* location = enemy->GetLocation();
    const ScreenSpaceAnchor edge = Side() > 0 ? ScreenSpaceAnchor::Right : ScreenSpaceAnchor::Left;
    engine::Vector3 point = location ? location->Space().FromSpace(engine::Vector2(0, appearY), edge)
                                     : engine::Vector3(0, appearY, rideDepth);
    return point + engine::Vector3Right * (enemy->Direction().x * appearOffsetX);
}

// Called every waiting frame rather than once, so the biker keeps its place beside the edge when
// that edge moves.
void BikerAI::Park() {
    transform()->SetPosition(ParkingPoint());
}

// Stopping ends only the emission, so particles already out live on. Play is skipped while the
// system runs, which lets Ride ask for dust every frame.
void BikerAI::SetEmitting(engine::ParticleSystem* fx, bool on) {
    if (!fx) return;
    if (on && !fx->isPlaying()) fx->Play(true);
    if (!on) fx->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
}

void BikerAI::SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject()->SetActive(shown);
}

void BikerAI::Update() {
    class Enemy* enemy = Enemy();
    // Dead first: a body must not jump by its lane.
    if (!enemy || enemy->IsDead()) return;
    engine::Transform* self = transform();
    // Back to the position without the lane. With a lane shift of 1 and a rideDepth of 4, the
    // biker stands at 5, is worked on at 4 and ends the frame at 5 again; without this step the
    // shift would add up wherever a state keeps the old position.
    if (doOffset) self->SetPosition(self->position() - currentUnitOffset);
    const float dt = enemy->DeltaTime();
    const float s = Side();

    switch (_state) {
        case State::FindTarget:
            if (!HasLiveTarget()) _target = FindTargetLocal();
            // The ride begins on the next frame; without a living hero the biker stays here and
            // asks again each frame.
            if (_target) _state = State::Move;
            self->SetRotation(engine::Euler(0, s * 90, 0));
            self->SetPosition({self->position().x, yOffset, rideDepth});
            break;
        case State::Move:
            Ride();
            break;
        case State::Wait:
            _timer += dt;
            if (_timer > delayBeforeStartAim) {
                _timer = 0;
                _state = State::Charge;
                if (engine::Transform* marker = warning.get()) {
                    // Detached with its world position kept, so that the marker can stay with the
                    // hero while the biker is parked elsewhere.
                    marker->SetParent(nullptr, true);
                    if (ITarget* target = _target.get()) marker->SetPosition(target->Position());
                    marker->gameObject()->SetActive(true);
                }
                // Held still while the marker follows the hero; the end of Charge starts them.
                for (const auto& animation : warnings)
                    if (animation) animation->Pause();
                // Turned round to face back into the screen, nose tilted by a random angle, by
                // default between -30 and -60 degrees. Park changes only the position, so the pose
                // lasts through Charge and Attack.
                self->SetRotation(
                    engine::Euler(engine::Random::Range(fromToTiltAngle.x, fromToTiltAngle.y), -s * 90, 0));
                if (engine::Animator* animator = bodyAnimator.get()) animator->Play("Wheelie", 0);
            } else {
                Park();
            }
            break;
        case State::Charge:
            _timer += dt;
            if (_timer > enemy->FirstDelayAttack().Value()) {
                // From here on the marker is no longer moved, so its last position becomes the
                // goal of the run. The hero has DelayAttack to get away from it.
                _state = State::Attack;
                _timer = 0;
                SetShown(dustFx.get(), false);
                SetShown(smokeFx.get(), true);
                SetShown(trailFx.get(), true);
                SetShown(warningNotification.get(), true);
                for (const auto& animation : warnings)
                    if (animation) animation->Play();
            } else {
                Park();
                if (engine::Transform* marker = warning.get())
                    if (ITarget* target = _target.get()) marker->SetPosition(target->Position());
            }
            break;
        case State::Attack:
            _timer += dt;
            if (_timer > enemy->DelayAttack().Value())
                StartRun();
            else
                Park();
            break;
        case State::Landing:
            // Its own step on its own clock: the other bikers' runs are theirs.
            tweenkerDoPath.ManualUpdate(dt, dt);
            break;
        default:
            break;
    }

    // The lane was taken off at the top of this frame, so leaving it off here makes the biker wait
    // and start its run from the plain parking point. Clearing doOffset keeps the next frame from
    // subtracting a shift that was not added.
    if (_state == State::Attack || _state == State::Landing) {
        doOffset = false;
    } else if (!enemy->IsDead()) {
        doOffset = true;
        self->SetPosition(self->position() + currentUnitOffset);
    }
}

void BikerAI::Ride() {
    class Enemy* enemy = Enemy();
    engine::Transform* self = transform();
    // Every frame of the ride asks for the engine; a sound already playing is left to run.
    if (!engine::AudioManager::IsSoundGroupPlaying("biker")) engine::AudioManager::PlaySound("biker", 1);
    // The timer, the look-back flag and accelValue keep their values, so the ride goes on from the
    // same point once a target is found again.
    if (!HasLiveTarget()) {
        doOffset = true;
        _state = State::FindTarget;
        return;
    }
    const float dt = enemy->DeltaTime();
    const float s = Side();
    SetEmitting(dustFx.get(), true);
    // Height and depth are set afresh each frame and only x accumulates. The wheelie's lift below
    // therefore does not pile up.
    self->SetPosition(
        {self->position().x + enemy->Direction().x * enemy->Speed().Value() * dt, yOffset, rideDepth});
    // Capped, so it comes to rest exactly on lookAtTime and the first branch stays closed from
    // then on. For the wheelie to start, accelStartTime has to be below lookAtTime; the defaults
    // are 0.7 and 1.
    _timer = std::min(lookAtTime, _timer + dt);
    if (_timer < lookAtTime) {
        if (engine::Transform* h = head.get()) h->LookAt(_target->Position());
    } else if (!lookBackStarted) {
        // Started once. The view is tested only from the following frame, so the biker cannot go
        // to Wait before it has looked at the hero for the full time.
        lookBackStarted = true;
        if (engine::Transform* h = head.get())
            lookBackTween = engine::TransformTweens::LookAt(
                                h, h->position() + engine::Vector3Right * (enemy->Direction().x * 10),
                                lookBacktime, engine::AxisConstraint::None, engine::Vector3Up)
                                .SetEase(lookBackEase);
    } else if (OutOfView()) {
        self->SetRotation(engine::Euler(0, s * 90, 0));
        _state = State::Wait;
        // Also keeps the wheelie step below from running this frame, which would tilt the rotation
        // just levelled.
        _timer = 0;
        SetEmitting(dustFx.get(), false);
        for (const auto& caster : shadowCasters)
            if (caster) caster->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    }
    if (_timer > accelStartTime) {
        // accelValue scales lift, extra speed and tilt together. At full strength with the
        // defaults the height is 0.5 + 0.2 = 0.7, the speed grows by 1 unit a second and the nose
        // rises by 10 degrees. It gets there in accelTime.
        self->Translate(engine::Vector3Up * (accelYOffset * accelValue) +
                            engine::Vector3Right * (accelSpeedAdd * s * accelValue * dt),
                        engine::Space::World);
        self->SetRotation(engine::Euler(-accelXRot * accelValue, s * 90, 0));
        accelValue =
            engine::MoveTowards(accelValue, 1, static_cast<float>(engine::Time::deltaTime()) / accelTime);
    }
}

bool BikerAI::OutOfView() {
    engine::Camera* camera = Eye::Instance()->Camera();
    // Nothing to be seen by: out of view.
    if (!camera) return true;
    _planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    // A box instead of a point gives half a unit of margin on each side, so the biker is not taken
    // for gone while its centre has only just crossed the edge.
    const engine::Bounds box(transform()->position(), engine::Vector3(1, 1, 1));
    return !engine::GeometryUtility::TestPlanesAABB(_planes, box);
}

void BikerAI::StartRun() {
    class Enemy* enemy = Enemy();
    engine::Transform* self = transform();
    const engine::Vector3 p0 = self->position();
    const engine::Vector3 marker = warning ? warning->position() : p0;
    const engine::Vector3 p3 = marker + engine::Vector3Up * explosionYOffset;
    if (ITarget* target = _target.get()) {
        const float x = target->Position().x;
        // Centred on where the target is now, not on the locked marker: a target at x 4 with
        // distanceAttack 1 gives 3 to 5. Explode lifts the range, or OnDestroy if the run never
        // ends.
        SetTossForbidden(x - distanceAttack, x + distanceAttack);
    }
    _timer = 0;
    _state = State::Landing;
    runClock = 0;
    // The tween starts from p0 itself.
    std::vector<engine::Vector3> path{engine::Lerp(p0, p3, 0.33f) + engine::Vector3Up * 1.0f,
                                      engine::Lerp(p0, p3, 0.66f) + engine::Vector3Up * 1.5f, p3};
    // The callbacks hold a Ref and test it, so they do nothing once the biker is gone. SpeedAttack
    // is used as the duration of the run, and RunStep measures runClock against it.
    engine::Ref<BikerAI> me(this);
    tweenkerDoPath = engine::TransformTweens::Path(self, std::move(path), enemy->SpeedAttack().Value(),
                                                   engine::PathType::CatmullRom, engine::PathMode::Full3D, 10)
                         .SetUpdate(engine::UpdateKind::Manual)
                         .SetEase(suicideEase)
                         .OnUpdate([me] {
                             if (BikerAI* ai = me.get()) ai->RunStep();
                         })
                         .OnComplete([me] {
                             if (BikerAI* ai = me.get()) ai->Explode();
                         });
}

void BikerAI::RunStep() {
    class Enemy* enemy = Enemy();
    const float slow = enemy->SuperTimeScale();
    tweenkerDoPath.SetTimeScale(slow);
    runClock += enemy->DeltaTime();
    if (engine::Transform* h = head.get())
        if (ITarget* target = _target.get()) h->LookAt(target->Position() + engine::Vector3Up * 3.0f);
    // Starts the sound shortly before the end of the run. With a SpeedAttack of 1 and the default
    // offset of 0.08, it begins after 0.92 at a time scale of 1 and after 0.96 at 0.5. The flag
    // keeps later steps from playing it again.
    if (runClock > enemy->SpeedAttack().Value() - deathSoundOffset * slow && !deathSoundPlayed) {
        engine::AudioManager::PlaySound("biker_suicide", 1);
        deathSoundPlayed = true;
    }
}

void BikerAI::Explode() {
    class Enemy* enemy = Enemy();
    SetEmitting(smokeFx.get(), false);
    SetEmitting(trailFx.get(), false);
    if (engine::Transform* marker = warning.get()) {
        // The effect needs the marker's position, so it is played before the marker is destroyed.
        Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::BikeExplosion, marker->position(),
                                            engine::QuaternionIdentity);
        engine::Destroy(marker->gameObject());
    }
    enemy->AddDamage(9999, nullptr, AttackType::NORMAL, false, true);
    // Normalized below, so the random parts change only the direction and the strength stays
    // explosionForce. A push of (0.5, 1, 0.5) with force 100 becomes about (41, 82, 41).
    const engine::Vector3 push(engine::Random::Range(explosionVectorX.x, explosionVectorX.y),
                               explosionNormalY,
                               engine::Random::Range(explosionVectorZ.x, explosionVectorZ.y));
    if (::Ragdoll* ragdoll = enemy->Ragdoll())
        if (::Ragdoll::Bone* body = ragdoll->GetBone(BoneType::Body))
            body->AddForce(engine::Normalize(push) * explosionForce);
    for (const auto& part : bikeParts)
        if (part) part->SetEnabled(false);
    // Without a target there is nobody to reach.
    if (ITarget* target = _target.get())
        if (enemy->DistanceTo(target) < distanceAttack)
            if (auto* damageable = dynamic_cast<IDamageable*>(target))
                damageable->AddDamage(enemy->Damage().Value(), enemy, AttackType::NORMAL, true, true);
    RemoveTossForbidden();
}

}  // namespace Orvik::RuntimeFlow
