#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;
class IAttacker;

// Steps the superpowers share.
namespace SuperpowerSteps {

// The enemies of every side queue of the hero whose direction is `side`, queue by queue, each in
// its own order; taken once, so an enemy that joins a queue later is not among them.
std::vector<engine::Ref<Enemy>> SideCandidates(Character& hero, int side);

// The enemies of every side queue of every street span, span by span, each once; none without
// spans. Taken once, so the superpower's own throws, which take enemies out of their queues, do not
// disturb the walk.
std::vector<engine::Ref<Enemy>> StreetCandidates(Character& hero);

// Whether a front at frontX running towards `side` has passed x (only x counts, whatever the lane).
inline bool Reached(int side, float x, float frontX) {
    return (side >= 1 && x < frontX) || (side < 0 && x > frontX);
}

// The front's advance this frame: speed × the game's frame time.
float FrontStep(float speed);
// Moves a front this frame, stopping at `reach`; true on the frame it gets there (its last).
bool AdvanceFront(float& distance, float speed, float reach);

// The hero held for a superpower: god mode on, input off, facing right.
void Seize(Character& hero);
// Undoes a risen hero's hold at the superpower's removal: the bar's follow stops and the bar goes
// back over the hero, the speed request `key` goes, taps and damage come back (damage only without
// `keepGod`, for a superpower that ends god mode later itself).
void Release(Character& hero, engine::RoutineHandle& hpBarFollow, const char* key, bool keepGod = false);

// A roll of the base punch damage with the hero's abilities, times `multiplier`.
float PunchDamage(Character& hero, float multiplier);

// A hit that throws: `damage` from `attacker`; a killed enemy flies by `force` on its body bone, a
// living one goes limp with it and gets up `getUpDelay` seconds later.
void HitAndThrow(Enemy& enemy, float damage, IAttacker* attacker, engine::Vector3 force, float getUpDelay);
// The throw alone: a dead enemy flies by `force` on its body bone, a living one goes limp with it
// and gets up `getUpDelay` seconds later.
void Throw(Enemy& enemy, engine::Vector3 force, float getUpDelay);

// Plays the hero's state of that name from its start; nothing on a controller without it (the
// menu's), which would log a line for it.
void PlayState(Character& hero, const char* state);

// The length of the hero's clip of that name; 0 without one.
float ClipLength(Character& hero, const char* clip);

// The hero's animator-speed request `key` at priority 3 that plays the clip of that length over
// `time`; none for a clip the controller lacks (the menu's), which would freeze the hero.
void SpeedRequest(Character& hero, const char* key, float clipLength, float time);

// Tweens the camera rig's additional offset, z and y, from where they are over `duration` seconds
// of game time; the handles replace `z` and `y`, whose tweens are killed first.
void TweenCameraOffset(engine::Tween& z, engine::Tween& y, float toZ, float toY, float duration);

// Waits `time` seconds of real time, then ends the hero's god mode.
engine::Routine GodModeOff(float time, engine::Ref<Character> character);

}  // namespace SuperpowerSteps

}  // namespace Orvik::RuntimeFlow
