#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/geometry.h"
#include "engine/math/vector.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween.h"
#include "game/data/bone_type.h"
#include "game/data/enemies_data.h"

class CharacterHeroBase;

namespace Orvik::RuntimeFlow {
class Enemy;
}

// The physical body of a fighter (the hero, every enemy, the hero-base model): its rigid bodies
// and named bones, switched between animation (animator on, bodies kinematic) and ragdoll physics
// (animator off, bodies simulated). It dresses an enemy in a random skin, flashes the damage
// colour, dissolves the body or its "Item"-tagged parts, and sets the sorting order and stencil of
// an enemy's spawn layer. When the body goes limp is its owner's call.
class Ragdoll : public engine::Behaviour {
public:
    // One named bone.
    class Bone {
    public:
        void Reflect(engine::Fields& f) {
            f("_key", _key);
            f("_transform", _transform);
            f("_rigidbody", _rigidbody);
            f("_particleSystem", _particleSystem);
            f("_item", _item);
        }

        BoneType Key() const { return _key; }
        engine::Transform* Transform() const { return _transform.get(); }
        engine::Rigidbody* Rigidbody() const { return _rigidbody.get(); }
        engine::Vector3 Position() const;
        engine::Quaternion Rotation() const;
        float Mass() const;
        void SetMass(float mass);

        // An impulse on the bone's body.
        void AddForce(engine::Vector3 force);
        // The body's top angular speed becomes the torque's squared length first.
        void AddTorque(engine::Vector3 torque, engine::ForceMode mode);
        // False without a particle system, else whether it emits.
        bool Emission() const;
        // Playing it first when switched on; every system under it follows.
        void SetEmission(bool value);

        // A copy of the template held by the bone at that local placement.
        engine::GameObject* TakeItem(const engine::GameObject* objectTemplate, engine::Vector3 localPosition,
                                     engine::Quaternion localRotation);
        // The held item, let go where it is (it stays in the scene); null when none is held.
        engine::GameObject* DropItem();

        BoneType _key = BoneType::Head;
        engine::Ref<engine::Transform> _transform;
        engine::Ref<engine::Rigidbody> _rigidbody;
        engine::Ref<engine::ParticleSystem> _particleSystem;
        engine::Ref<engine::GameObject> _item;

    private:
        // Every system under _particleSystem, inactive ones too, collected on first use.
        std::vector<engine::Ref<engine::ParticleSystem>> _particles;
        bool _particlesCollected = false;
    };

    // A skinned renderer of the body and the skin part it shows.
    struct SkinMeshData {
        Orvik::Data::EnemiesData::SkinPart part = Orvik::Data::EnemiesData::SkinPart::Body;
        engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
        void Reflect(engine::Fields& f) {
            f("part", part);
            f("skinnedMeshRenderer", skinnedMeshRenderer);
        }
    };

    // What a skin's weapon part tells the enemy's behaviour, by the lower-cased mesh name
    // containing "bat": a Gangster's swing root (GangsterAI.SetSwingRoot), an ArmedBandit's
    // weapon (true Bat, false Crowbar). The enemy fills in those of its behaviour.
    struct WeaponHooks {
        std::function<void(bool isBat)> gangsterSetSwingRoot;
        std::function<void(bool isBat)> armedBanditSetWeapon;
    };

    static constexpr const char* RimBlur = "_RimBlur";
    static constexpr const char* RimOffset = "_RimOffset";
    // A limp body's solid parts go on LimpLayer, which touches neither another limp body nor the
    // fighters' animated bones (on FighterLayer): only the street, the scenery and the props. Its
    // parts take back their own layers when the body is animated again.
    static constexpr const char* LimpLayer = "Ragdoll";
    static constexpr const char* FighterLayer = "Character";
    // The street's floor under every chunk, which only limp bodies touch; drops and props keep
    // to the prop groups' ground, which limp bodies pass through.
    static constexpr const char* StreetLayer = "Street";

    Ragdoll();
    void Reflect(engine::Fields& f);

    engine::Animator* Animator() const { return _animator.get(); }
    bool ActiveRagdoll() const { return _activeRagdoll; }
    void SetActiveRagdoll(bool active);

    // The first bone of that type, or null.
    Bone* GetBone(BoneType type);

    // Dresses the body in a skin set drawn from the enemy-skin table for an enemy of that kind
    // and health (golden sets on a bonus location, hard sets for a hard enemy, the current
    // location's overrides, else the defaults). Nothing changes when the table has no set for it.
    void SetRandomSkin(Orvik::Data::EnemiesData::ItemID kind, float health, bool isHard,
                       const WeaponHooks& ai);
    // Puts that set on: each renderer of skinMeshDatas takes the first container of its part
    // (its bones by name, mesh, material and root-bone change); a part without a container is
    // left as it is.
    void DressSkin(const Orvik::Data::EnemiesData::SkinData& skin, Orvik::Data::EnemiesData::ItemID kind,
                   const WeaponHooks& ai);

    // The damage flash: the shared damage colour's alpha down to 0 on "_DColor", restarted by
    // every hit.
    void Blink();

    int Layer() const { return _layer; }
    // Sorting order of every active renderer of the fighter, and "_Stencil" 10 - layer where the
    // material has it; the flash and the untagged dissolve act on these renderers from then on.
    void SetLayer(int value);

    void SetVisualActive(bool active);
    // Over 0.3 s, every renderer of the fighter.
    engine::Tween Dissolve(float value);
    // "_DissolveValue" from the current value to `value`: on every renderer of the fighter that
    // has it (no tag), or on the skinned renderers whose object has the tag (empty: all of them).
    engine::Tween Dissolve(float value, float duration, const char* targetTag);
    // The same for the hero-base model, its attached objects and their effects too: they start
    // when it dissolves in, stop when it dissolves out (target 1).
    engine::Tween DissolveHeroBaseCharacter(float value, float duration, CharacterHeroBase& character);
    void SetRimAndOffset(bool isHard);

    // Editor-time set-up.
    float TotalMass() const;
    void SetTotalMass(float value);
    void CollectRigidbody();

    void Awake() override;
    // A limp body whose parts have all moved slower than RestSpeed for RestTime is put to sleep:
    // lying on the street, its limbs' joints jitter too much for the world ever to let it sleep
    // before it is taken away. Whatever pushes a part (a blow, a blast, a body falling on it)
    // wakes the whole body again.
    void FixedUpdate() override;
    static constexpr float RestSpeed = 0.2f;  // metres per second
    static constexpr float RestTime = 0.25f;  // seconds of game time

    // Editor-set.
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodys;
    std::vector<Bone> _bones;
    engine::Ref<engine::Animator> _animator;
    // The enemy that owns the body, found among its parents when it wakes; none for the hero.
    engine::Ref<Orvik::RuntimeFlow::Enemy> enemy;
    std::vector<SkinMeshData> skinMeshDatas;
    bool _activeRagdoll = false;
    engine::Ref<engine::SkinnedMeshRenderer> bodyMeshRenderer;
    // Set when the body wakes as an enemy's; the enemy reads its x extent for its borders. A body
    // drawn without bodyMeshRenderer (primitives on its bones) takes the union of its mesh
    // renderers, leaving out what it carries (under an "Item"-tagged object) and its skin's weapon.
    engine::Bounds bodyBounds;
    std::vector<engine::Ref<engine::Renderer>> _renderers;

private:
    // A solid part of the body and the layer its object has while animated.
    struct Part {
        engine::Ref<engine::GameObject> object;
        int layer = 0;
    };

    void WriteDissolve(float value, const char* targetTag);
    engine::Bounds MeshBounds();
    void CollectParts();

    std::vector<Part> _parts;

    int _layer = 0;
    float _restTime = 0;  // how long the limp body has been at rest, awake
    int _stencilProperty;
    int _damageColorProperty;
    int _dissolveKey;
    engine::Tween _damageTweener;
    float _dissolve = 0;
};
