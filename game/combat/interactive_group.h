#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Orvik::RuntimeFlow {
class TossableObject;
}

// The throwable props of one stretch of street, placed by the street on a scenery chunk. At wake
// it creates its props at the spots of the list for the saved TOSSABLES level (1, 2 or 3; other
// levels place nothing); a prop thrown or taken away comes back at its spot in a later wave, once
// the hero is more than 7.5 away in x.
class InteractiveGroup : public engine::Behaviour {
public:
    // The spots of one TOSSABLES level.
    struct ListIds {
        void Reflect(engine::Fields& f) {
            f("worldPositions", worldPositions);
            f("positions", positions);
            f("rotations", rotations);
            f("ids", ids);
        }
        // One per spot: the group's world position plus the spot's; rebuilt at wake.
        std::vector<engine::Vector3> worldPositions;
        std::vector<engine::Vector3> positions;     // in the group's local space
        std::vector<engine::Quaternion> rotations;  // world rotation of each spot's prop
        std::vector<int> ids;                       // index into `templates` of each spot's prop
    };

    // Refuses a list whose spots and template indices differ in count, or an index outside
    // `templates`, naming the file.
    void Reflect(engine::Fields& f);

    void Awake() override;
    void Update() override;

    int LocationIndex() const { return locationIndex; }
    void SetLocationIndex(int value) {
        if (locationIndex != value) locationIndex = value;
    }
    // The saved level of the hero-base item TOSSABLES.
    static int InventoryTossableLevel();
    // Whether a prop may stand at that local position as far as a hard level's booster box is
    // concerned: farther than the shared tossableRadius from it in x. Asking may create the box.
    bool CheckIsHard(engine::Vector3 position);
    // Creates the prop of spot i of the active list into slot i; false when the spot is refused,
    // which leaves the slot empty to be tried again.
    bool CreateTossable(int i);
    // Forgets a thrown or removed prop, recording the current wave; a prop not held changes nothing.
    void RemoveTossable(Orvik::RuntimeFlow::TossableObject* what);
    // Rebuilds the active list's world positions, one per slot.
    void ReconstructLists();
    // The spot list of the current TOSSABLES level, or null at another level.
    ListIds* ActiveList();

    int locationIndex = 0;  // read by nothing
    int index = 0;          // read by nothing
    std::vector<engine::Ref<Orvik::RuntimeFlow::TossableObject>> tossables;
    std::vector<int> destroyedOnWave;
    std::vector<engine::Ref<engine::GameObject>> templates;
    ListIds firstLevel;
    ListIds secondLevel;
    ListIds thirdLevel;

    // How far in x the hero must be from an empty spot before its prop comes back.
    static constexpr float kRespawnDistance = 7.5f;
};
