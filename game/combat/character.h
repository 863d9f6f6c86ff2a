#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/abilities/ability.h"
#include "game/combat/heal_source.h"
#include "game/combat/health.h"
#include "game/data/ability_data.h"
#include "game/flow/location.h"

namespace Orvik::RuntimeFlow {

class Enemy;
class Location;

// The hero. So far only its ability list, which the damage table reads; the rest of the hero
// joins with its own work.
class Character : public engine::Behaviour {
public:
    // Binds a new hero to the level that made it.
    void Setup(Location* location) { _location = location; }
    // One of the hero's side queues of enemies in one span of the street: the enemies of one spawn
    // lane on one side, nearest first. The spans of the street hold them; enemies join and leave.
    class Layer {
    public:
        int direction = 1;  // -1: left of the hero, +1: right
        int index = 0;      // the enemies' spawn lane
        std::vector<engine::Ref<Enemy>> enemies;
        // The level that was running when the layer was made.
        engine::Ref<Location> location;
    };

    // The live list itself: the hero owns these copies, the table assets are only templates.
    std::vector<std::unique_ptr<Ability>>& Abilities() { return _abilities; }

    // The first held ability that is a T (derived classes count), or null.
    template <class T>
    T* HasAbility() const {
        for (const auto& ability : _abilities)
            if (auto* t = dynamic_cast<T*>(ability.get())) return t;
        return nullptr;
    }

    // The list is in order of adding. Add and remove only through these operations, which keep
    // running walks right.
    //
    // Adds a copy of the template under `abilityID`, which is written into the template first.
    // A levelled template levels up the held copies of its id instead, while one is below its last
    // level; otherwise one copy per id. `fromSave` restores rather than earns: no add effects, no
    // add sound. `level` other than -1 is the level of a new levelled copy. Nothing while the hero
    // is dead or without a template.
    void AddAbility(Ability* ability, Orvik::Data::AbilityData::ItemID abilityID, bool fromSave = false,
                    int level = -1);
    // Takes that copy out of the list and then runs its OnRemove; nothing for one not in the list.
    void RemoveAbility(Ability* ability);
    // Takes out the first copy whose class is exactly T, without its OnRemove.
    template <class T>
    void RemoveAbility() {
        for (size_t i = 0; i < _abilities.size(); ++i)
            if (const Ability& held = *_abilities[i]; typeid(held) == typeid(T)) {
                Retire(TakeAt(i));
                return;
            }
    }
    // Hide / Show of every ability in list order; a second hide or show in a row does nothing.
    void HideAbilities();
    void ShowAbilities();
    bool AbilitiesShown() const { return _abilitiesShown; }

    // Calls f(hook) for every held ability that is a Hook, in list order, reading the list afresh
    // at every step: one added during the walk is called in it, one removed before its turn is
    // not, and a removal never makes the walk skip the ability after it. A copy removed during
    // the walk stays valid until the hero's next LateUpdate, so a hook may remove itself.
    template <class Hook, class F>
    void ForEachAbility(F&& f) {
        Walk walk(*this);
        for (walk.index = 0; walk.index < static_cast<long>(_abilities.size()); ++walk.index)
            if (auto* hook = dynamic_cast<Hook*>(_abilities[walk.index].get())) f(*hook);
    }

    // Maximum and current health.
    ::Health& Health() { return _health; }
    // The hero's own time factor on its frame step.
    float TimeScale = 1;
    bool IsDead() const { return _isDead; }
    // Weapon or berserk punches left; 0 ends that punch state.
    int DropPunchCount() const { return _dropPunchCount; }
    void SetDropPunchCount(int count) { _dropPunchCount = count; }
    // Heart heals pass the recovery talent first. Plays "bar_green" unless the heal is vampirism's
    // or gameplay sounds are muted.
    void Heal(float amount, HealSource source);

    void LateUpdate() override;

private:
    struct Walk {
        explicit Walk(Character& owner) : owner(owner) { owner._walks.push_back(this); }
        ~Walk() { std::erase(owner._walks, this); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        Character& owner;
        long index = 0;
    };

    std::unique_ptr<Ability> TakeAt(size_t index);
    // Refs to the copy read null from now on; its memory waits for the next LateUpdate.
    void Retire(std::unique_ptr<Ability> ability);

    std::vector<std::unique_ptr<Ability>> _abilities;
    engine::Ref<Location> _location;
    std::vector<std::unique_ptr<Ability>> _removedAbilities;
    std::vector<Walk*> _walks;
    bool _abilitiesShown = true;
    ::Health _health;
    bool _isDead = false;
    int _dropPunchCount = 0;
};

}  // namespace Orvik::RuntimeFlow
