#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "game/combat/affector.h"
#include "game/data/fx_type.h"
#include "game/enemies/radius_aim.h"

namespace Orvik::RuntimeFlow {

class Character;

// The fire bottle: a fresh object per throw that flies an arc to where the hero stood, bursts
// there and sets a hero still within its radius (in three dimensions, the hero's own radius
// counting) on fire. It destroys itself a second after the burst.
class MolotovPunkMolotov : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("targetPosition", targetPosition);
        f("maxHeightFly", maxHeightFly);
        f("speedFly", speedFly);
        f("root", root);
        f("visualRoot", visualRoot);
        f("speedRotate", speedRotate);
        f("axisRotate", axisRotate);
        f("fxExplosion", fxExplosion);
        f("waring", waring);
        f("radiusDamage", radiusDamage);
        f("affector", affector);
        f("durationAffector", durationAffector);
        f("delayAffector", delayAffector);
        f("damageAffector", damageAffector);
    }

    // Starts the flight; speedFly, targetPosition, damageAffector (and hero) are set before.
    void Launch();
    float NormalizeFly() const { return normalizeFly; }

    engine::Vector3 targetPosition{0, 0, 0};
    float maxHeightFly = 2;
    float speedFly = 3;  // units of path per second
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::GameObject> visualRoot;
    float speedRotate = 5;  // degrees per second per unit of axis
    engine::Vector3 axisRotate{1, 0, 0};
    Orvik::FX::FXType fxExplosion = Orvik::FX::FXType::BombExplosion;
    engine::Ref<RadiusAim> waring;
    float radiusDamage = 1;
    engine::Ref<Affector> affector;
    float durationAffector = 5;
    float delayAffector = 0.5f;
    float damageAffector = 20;
    engine::Vector3 startPosition{0, 0, 0};
    engine::Vector3 randomTargetPosition{0, 0, 0};
    float normalizeFly = 0;
    float distance = 0;
    float currentDistance = 0;
    bool isLaunch = false;
    bool isDamaged = false;
    engine::Ref<RadiusAim> currentWarning;
    // The hero it flies at; the thrower's level's, else the running level's.
    engine::Ref<Character> hero;

protected:
    void Update() override;

private:
    void Burst();
};

}  // namespace Orvik::RuntimeFlow
