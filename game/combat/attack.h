#pragma once

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/math/vector.h"
#include "game/data/damage_data.h"

namespace Orvik::RuntimeFlow {

class Character;
class Location;

// Where a running attack stands; Unidentified means idle. Stored as numbers.
enum class AttackState : int {
    Unidentified = 0,
    AttackDash = 1,
    EndAttackDash = 2,
    Attack = 3,
    AttackEnd = 4,  // entered by no transition: an attack left here stays in process doing nothing
    BackOff = 5,
    Move = 6,
    FlyUp = 7,
    FlyDown = 8,
};
ENGINE_ENUM_NAMES(AttackState, Unidentified, AttackDash, EndAttackDash, Attack, AttackEnd, BackOff, Move,
                  FlyUp, FlyDown)

// What one frame of a running attack came to.
enum class AttackResult : int {
    AttackDone = 0,     // finished this frame; counts as a combo step
    AttackProcess = 1,  // still running (an idle attack answers this too)
    EnemyDie = 2,       // returned by no attack
    BackOff = 3,        // a back-off finished; not a combo step
};
ENGINE_ENUM_NAMES(AttackResult, AttackDone, AttackProcess, EnemyDie, BackOff)

// One move of the hero in a combo (a punch, a throw): a data asset placed in the damage table's
// combo lists. The hero runs one attack at a time, each frame: Do when it takes a tap while the
// attack is idle, Process while it is in process, OnIdle otherwise.
//
// Attack assets are shared by reference between the table and the hero, never copied, so their
// run-time state lives in the asset and outlasts a use; Prepare puts it back before a combo.
class Attack : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) {
        f("enable", enable);
        f("attackID", attackID);
    }

    // Seconds the hero keeps the combo alive after this attack has finished.
    virtual float CommboTimer() const = 0;
    virtual bool InProcess() const { return _state != AttackState::Unidentified; }
    virtual AttackState State() const { return _state; }
    // Whether the attack could act in that direction now (abilities and the tutorial ask; the
    // hero's driver does not).
    virtual bool IsPossible(engine::Vector2Int direction, Character& hero, Location& location) = 0;
    // Resets the run-time state before the attack is used in a combo.
    virtual void Prepare() {}
    // Starts the attack for one tap.
    virtual void Do(engine::Vector2Int /*direction*/, Character& /*hero*/, Location& /*location*/) {}
    // Advances the running attack by one frame, with the direction of the last tap taken.
    virtual AttackResult Process(engine::Vector2Int /*direction*/, Character& /*hero*/,
                                 Location& /*location*/) {
        return AttackResult::AttackDone;
    }
    // Every frame while the attack is not in process.
    virtual void OnIdle() {}
    // Removes the attack's lasting hand effects.
    virtual void DisableSwings() {}
    // Editor drawing; nothing at run time.
    virtual void OnDrawGizmo() {}
    virtual void OnDrawGizmoSelected(Character& /*hero*/) {}
    // Cancels the attack at once.
    virtual void Discard(Character& /*hero*/) {}

    // Only enabled attacks are taken from a combo into the hero's list.
    bool enable = true;
    // The damage row of this attack; also its identity for the finisher set and the per-attack
    // ability bonuses.
    Orvik::Data::DamageData::ItemID attackID = Orvik::Data::DamageData::ItemID::PUNCH_NONE;

protected:
    // Run-time only: not in Reflect, so never stored nor copied.
    AttackState _state = AttackState::Unidentified;
};

}  // namespace Orvik::RuntimeFlow
