#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

// One scenery chunk of the street. So far what the props need: its index in the row and the prop
// group placed on it; the pool, bounds and platforms join with the street's own work.
class EnvironmentPiece : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("positionIndex", positionIndex);
        f("interactiveGroupIndex", interactiveGroupIndex);
    }

    int PositionIndex() const { return positionIndex; }
    // Stores only a different value.
    void SetPositionIndex(int value) {
        if (positionIndex != value) positionIndex = value;
    }
    // The prop group placed on the chunk while it is alive, else null.
    engine::GameObject* Group() const { return _group.get(); }
    bool HasGroup() const { return Group() != nullptr; }
    void SetGroup(engine::GameObject* group) { _group = group; }

    // The chunk's identity in the row.
    int positionIndex = 0;
    // Into World::groups; -1 for none.
    int interactiveGroupIndex = -1;

private:
    // The placed group's object (the group component joins with the props' own work).
    engine::Ref<engine::GameObject> _group;
};
