#pragma once

#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "engine/math/animation_curve.h"
#include "game/data/location_data.h"
#include "game/data/screen_space_anchor.h"
#include "game/flow/world.h"

namespace Orvik::RuntimeFlow {

// The hero's landing. The level launch chooses the spawn x (SetNextSpawnPoint) before the booster
// box and the street are made; "In" then drops the hero from above the left screen edge onto that
// x, hands the camera to the hero, plays the location's celebration the first time it is entered
// and leads on through "Out" with the hero's input gate closed.
class SpawnCharacter : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) {
        f("character", character);
        f("landingMoveX", landingMoveX);
        f("landingMoveY", landingMoveY);
        f("LandingAnimationTime", LandingAnimationTime);
        f("fxOffset", fxOffset);
        f("spawnHeight", spawnHeight);
    }

    // A node without a hero template cannot land anyone: the graph refuses to load.
    void RegisterPorts() override;

    // The spawn x of the current level.
    static float nextSpawnPoint() { return NextSpawnPoint; }
    // Chooses and stores the spawn x from the current location's positions and places the
    // camera for it. With several positions the saved Inventory.Point walks through them, one per
    // level, starting again after the last; a single position leaves Point alone; a location
    // without positions is a data error (logged) and spawns at 0.
    static float SetNextSpawnPoint();

    // The first-entry celebration: seconds to wait, 0 when the location was entered before or is
    // the bonus location. Records the location as the last unlocked one.
    float HandleNewLocationCelebration();
    // The effect at that screen edge, lifted by the spawn span's ground height; nothing for a
    // missing entry or one of type None.
    void PlayLocationCelebrationVfx(const Orvik::Data::LocationData::CelebrationVfx* vfx,
                                    ScreenSpaceAnchor anchor);

    // Kept across scene loads.
    static float NextSpawnPoint;

    engine::Ref<engine::GameObject> character;
    engine::AnimationCurve landingMoveX{{0, 0}, {1, 1}};
    engine::AnimationCurve landingMoveY{{0, 0}, {1, 1}};
    float LandingAnimationTime = 0.35f;  // seconds of the landing move
    float fxOffset = 0.1f;               // the landing effect starts this long before the move ends
    float spawnHeight = 1;               // the hero starts spawnHeight x 12 above the ground
    // The span under the spawn x, taken at the landing; none on a span border.
    std::shared_ptr<::World::VerticalDomain> actualVerticalDomain;

private:
    engine::Routine Process(engine::Flow flow);
    // The ground under the spawn x: street level at 0 when no span lies there.
    float GroundHeight() const { return actualVerticalDomain ? actualVerticalDomain->height : 0.0f; }

    engine::FlowOutput* _out = nullptr;
};

}  // namespace Orvik::RuntimeFlow
