#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "game/abilities/ability.h"
#include "game/abilities/superpowers/superpunch_fade.h"
#include "game/abilities/superpowers/superpunch_slowmo.h"
#include "game/combat/i_attacker.h"
#include "game/data/bone_type.h"
#include "game/data/fx_type.h"

namespace Orvik::FX {
class FXItem;
}

namespace Orvik::RuntimeFlow {

class Character;
class Enemy;
class GhostClone;

// The Blink superpower: the hero concentrates and dissolves away, then two ghost clones take
// turns, rank by rank of nearness, punching the enemies of each side into a steered flight while
// a dash streaks from punch to punch; at the end the dash comes home, the flights fall and the
// hero comes back. With nobody in reach the hero and a clone do a high five instead. Busy from
// the launch to the removal, so the level end waits for it.
class SuperpowerBlink : public Ability {
public:
    // One punch of the clones' cycle: the effect on the clone's bone at the impact, the delay to
    // the impact at animator speed 1, and the clone's animator speed for it.
    struct fxBoneAttachment {
        BoneType bone = BoneType::RightHand;
        Orvik::FX::FXType fx = Orvik::FX::FXType::None;
        float fxDelay = 0;
        float speed = 1;
        void Reflect(engine::Fields& f) {
            f("bone", bone);
            f("fx", fx);
            f("fxDelay", fxDelay);
            f("speed", speed);
        }
    };

    // One punched enemy: the clone that hits it, the punch, and the flight the punch starts on the
    // enemy, which lasts until the release.
    class Hit : public engine::Object, public IAttacker {
    public:
        // Stands the clone beside the target and starts the punch on `owner`.
        static std::shared_ptr<Hit> Make(engine::Behaviour& owner, GhostClone* clone, int side, Enemy* target,
                                         SuperpowerBlink* data);

        // The target falls: a dead one dissolves 3 s later and goes 5 s later, a living one gets
        // up; the flight ends on its next step.
        void Relese();
        engine::Transform* transform() const override;

        engine::RoutineHandle current;
        engine::RoutineHandle fly;
        engine::Ref<GhostClone> clone;
        engine::Ref<Enemy> target;
        engine::Ref<SuperpowerBlink> data;
        int side = 0;  // -1: an enemy of the right-hand list, +1: of the left-hand list
        float xDist = 0;
        float Dist = 0;
        bool relese = false;

    private:
        static engine::Routine Do(std::shared_ptr<Hit> hit);
        static engine::Routine Fly(std::shared_ptr<Hit> hit);
    };

    SuperpowerBlink() { abilityID = Orvik::Data::AbilityData::ItemID::BLINK; }

    void Reflect(engine::Fields& f);

    void OnAdd(Character& character, bool playAddFx) override;
    void OnRemove(Character& character) override;

    // The enemies of the hero's side queues by direction (+1 right, -1 left, every lane) that
    // stand in the camera's view or less than affectRadius beyond that side's edge, each list in
    // queue order; the total count.
    int FindEnemies(std::vector<engine::Ref<Enemy>>& rightEnemies,
                    std::vector<engine::Ref<Enemy>>& leftEnemies);

    engine::Ref<GhostClone> clonePrefab;
    float clonePositionOffset = 0;
    std::vector<fxBoneAttachment> punchEffects;
    engine::AnimationCurve VerticalTrajectory;
    float VerticalMul = 0;
    engine::AnimationCurve DragForce;
    float HitForce = 0;
    float HitVerticality = 0;
    float Force = 0;
    float ReleseAcceleration = 0;
    float MaxReleseVelocity = 10;
    std::vector<BoneType> randomBones;
    float concentrationTime = 0;
    float playerDissolveDuration = 0;
    float playerDissolveTime = 0;
    float nextHitDelay = 0;
    float nextLayerDelay = 0;
    float liveEnemiesStandUpDelay = 0;
    float cloneShowDuration = 0.7f, cloneHideDuration = 0.7f;
    float cloneDissolveDelay = 0.4f;
    float cloneHFShowDuration = 0.7f, cloneHFHideDuration = 0.7f;
    SuperpunchFade superpunchFade;
    SuperpunchSlowmo superpunchSlowmo;
    float damageMultiply = 1;
    float affectRadius = 4;
    float highFive_anim_length = 1.8f;
    float baseDamage = 0;
    engine::Ref<Character> character;

    // Clone punches so far, for the whole run of the game: the next launch goes on with the
    // punch after the last one used. A scene reload keeps it.
    static inline int punch = 0;
    // The dash effect of the running launch.
    static inline engine::Ref<Orvik::FX::FXItem> dashFX;

private:
    engine::Routine Launch(engine::Ref<SuperpowerBlink> self);
    // The speed request goes, the HP bar shows, the clones go back to the pool. Runs after the
    // removal too, so it reads nothing of the copy.
    static void CommonEnd(const engine::Ref<Character>& hero, const engine::Ref<GhostClone>& left,
                          const engine::Ref<GhostClone>& right);
    // The dash effect over five frames, from `from` to where `to` gives each frame.
    static engine::Routine DashTo(engine::Vector3 from, std::function<engine::Vector3()> to);

    std::vector<std::shared_ptr<Hit>> hits_;
};

}  // namespace Orvik::RuntimeFlow
