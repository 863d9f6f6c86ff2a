#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/geometry.h"
#include "game/core/utility/i_pool_object.h"

class InteractiveGroup;
class TallObjectPiece;

// One scenery chunk of the street, on the root of each chunk template; pooled.
class EnvironmentPiece : public engine::Behaviour, public IPoolObject {
public:
    void Reflect(engine::Fields& f) {
        f("positionIndex", positionIndex);
        f("interactiveGroupIndex", interactiveGroupIndex);
    }

    // Takes the chunk's platform description.
    void Awake() override;

    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    // Its prop group goes (the index back to -1), then the pool parks it.
    void ReturnToPool() override;

    int PositionIndex() const { return positionIndex; }
    // Stores only a different value.
    void SetPositionIndex(int value) {
        if (positionIndex != value) positionIndex = value;
    }
    // The cached prop group while it lives, else the first one among the chunk's children, which
    // becomes the cache; null for none.
    InteractiveGroup* Group();
    bool HasGroup() { return Group() != nullptr; }
    void SetGroup(InteractiveGroup* group);

    bool IsActive() const { return gameObject()->activeSelf(); }
    void SetActive(bool active) { gameObject()->SetActive(active); }

    // In the chunk's local space.
    engine::Bounds localBounds() const { return _bounds; }
    // With the centre in world space.
    engine::Bounds bounds() const;
    // Encloses the world bounds of every renderer in the chunk, stored back in local space.
    void RecalculateBounds();

    engine::Bounds _bounds;
    // The platforms of the chunk; cleared when a level strips them.
    engine::Ref<::TallObjectPiece> TallObjectPiece;
    // The chunk's identity in the row.
    int positionIndex = 0;
    // Into World::groups; -1 for none.
    int interactiveGroupIndex = -1;

private:
    engine::Ref<InteractiveGroup> _group;
    engine::Ref<engine::GameObject> _template;
};
