/*
 * Switches a fighter's body between animation and limp physics, and changes how it looks. Awake
 * lists the solid parts with their layers and applies the saved state; from then on
 * SetActiveRagdoll flips layers, animator and bodies together, and FixedUpdate puts a limp body to
 * sleep once it has lain still. The flash and the untagged dissolves write to the renderer list
 * that SetLayer rebuilds, while skins, visibility, rim and tagged dissolves go through
 * skinMeshDatas. The dissolves share one current value, so a new one starts from wherever the last
 * write left it.
 */
#include "game/combat/ragdoll.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/tween/tweens.h"
#include "game/combat/character_hero_base.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/shared_game_data.h"
#include "game/data/table_enemy_skins.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"

using Orvik::Data::EnemiesData;

namespace {

// The match ignores case and may fall anywhere in the name, so "Weapon_BAT_01" counts. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
bool NamesABat(const std::string& meshName) {
    std::string lower = meshName;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("bat") != std::string::npos;
}

void WriteFloat(engine::Renderer& renderer, int property, float value) {
    renderer.material()->SetFloat(property, value);
}

}  // namespace

// --- Bone -------------------------------------------------------------------------------------

engine::Vector3 Ragdoll::Bone::Position() const {
    // A bone without a transform reports the world origin, which a caller can't tell from a real
    // position there.
    return _transform ? _transform->position() : engine::Vector3(0);
}

engine::Quaternion Ragdoll::Bone::Rotation() const {
    return _transform ? _transform->rotation() : engine::QuaternionIdentity;
}

float Ragdoll::Bone::Mass() const {
    return _rigidbody ? _rigidbody->mass() : 0.0f;
}

void Ragdoll::Bone::SetMass(float mass) {
    if (_rigidbody) _rigidbody->SetMass(mass);
}

void Ragdoll::Bone::AddForce(engine::Vector3 force) {
    if (_rigidbody) _rigidbody->AddForce(force, engine::ForceMode::Impulse);
}

void Ragdoll::Bone::AddTorque(engine::Vector3 torque, engine::ForceMode mode) {
    if (!_rigidbody) return;
    // The cap is raised before the torque goes in, so that the resulting spin isn't cut to the old
    // limit. It is the squared length: a torque of (0, 3, 4) allows 25 rad/s, one of length 0.5
    // only 0.25. The new cap stays on the body afterwards.
    _rigidbody->SetMaxAngularVelocity(engine::Dot(torque, torque));
    _rigidbody->AddTorque(torque, mode);
}

bool Ragdoll::Bone::Emission() const {
    return _particleSystem && _particleSystem->emission().enabled;
}

void Ragdoll::Bone::SetEmission(bool value) {
    engine::ParticleSystem* system = _particleSystem.get();
    // Leaving before the flag is set means that a particle system assigned later is still
    // collected on its first use.
    if (!system) return;
    if (value) system->Play();
    // The search through the children runs once per bone. Systems added under it later aren't
    // picked up, and ones destroyed since are skipped by the null test below.
    if (!_particlesCollected) {
        _particlesCollected = true;
        for (engine::ParticleSystem* ps : system->GetComponentsInChildren<engine::ParticleSystem>(true))
            _particles.emplace_back(ps);
    }
    for (auto& ps : _particles)
        if (ps) ps->emission().enabled = value;
}

engine::GameObject* Ragdoll::Bone::TakeItem(const engine::GameObject* objectTemplate,
                                            engine::Vector3 localPosition, engine::Quaternion localRotation) {
    // Instantiating under the bone's transform is what makes the placement below relative to the
    // bone. The bone tracks one item: taking another overwrites the reference and leaves the
    // earlier object where it is.
    engine::GameObject* item = engine::Instantiate(objectTemplate, _transform.get());
    item->transform()->SetLocalPosition(localPosition);
    item->transform()->SetLocalRotation(localRotation);
    _item = item;
    return item;
}

engine::GameObject* Ragdoll::Bone::DropItem() {
    engine::GameObject* item = _item.get();
    // The second argument keeps the world placement, so the item doesn't jump when it leaves the
    // bone.
    if (item) item->transform()->SetParent(nullptr, true);
    return item;
}

// --- Ragdoll ----------------------------------------------------------------------------------

Ragdoll::Ragdoll()
    : _stencilProperty(engine::Shader::PropertyToID("_Stencil")),
      _damageColorProperty(engine::Shader::PropertyToID("_DColor")),
      _dissolveKey(engine::Shader::PropertyToID("_DissolveValue")) {}

void Ragdoll::Reflect(engine::Fields& f) {
    // The enemy, its bounds and the solid parts are absent from this list because Awake works them
    // out. _activeRagdoll is in it, so a body can be saved limp and start that way.
    f("_rigidbodys", _rigidbodys);
    f("_bones", _bones);
    f("_animator", _animator);
    f("skinMeshDatas", skinMeshDatas);
    f("_activeRagdoll", _activeRagdoll);
    f("bodyMeshRenderer", bodyMeshRenderer);
    f("_renderers", _renderers);
}

void Ragdoll::Awake() {
    // Must come before SetActiveRagdoll: it records each part's animated layer, and the switch
    // below needs that list to move the parts of a body that starts limp.
    CollectParts();
    SetActiveRagdoll(_activeRagdoll);
    enemy = GetComponentInParent<Orvik::RuntimeFlow::Enemy>();
    // Without an enemy among the parents, the bounds keep their default value.
    if (!enemy) return;
    // A skinned body without a mesh (one that only carries blend-shape weights) has no extent.
    if (bodyMeshRenderer && bodyMeshRenderer->sharedMesh())
        bodyBounds = bodyMeshRenderer->bounds();
    else
        bodyBounds = MeshBounds();
}

// Counts how long the limp body has been still, and starts again from zero as soon as one
// simulated part is too fast. With a fixed step of 0.02 s, RestTime of 0.25 s is reached on the
// 13th quiet step in a row.
void Ragdoll::FixedUpdate() {
    if (!_activeRagdoll) {
        _restTime = 0;
        return;
    }
    bool asleep = true;
    for (auto& ref : _rigidbodys) {
        engine::Rigidbody* body = ref.get();
        if (!body || body->isKinematic()) continue;
        // Comparing squares saves a root: the limit is 0.2 * 0.2 = 0.04, so a velocity of (0.1,
        // 0.1, 0.1), squared length 0.03, counts as rest.
        if (engine::SqrMagnitude(body->velocity()) > RestSpeed * RestSpeed) {
            _restTime = 0;
            return;
        }
        asleep = asleep && body->IsSleeping();
    }
    // Also taken when there was no simulated body to look at, since the flag starts out true.
    if (asleep) {
        _restTime = 0;
        return;
    }
    _restTime += engine::Time::fixedDeltaTime();
    if (_restTime < RestTime) return;
    // Cleared so that a body woken again has to lie still for the full RestTime once more.
    _restTime = 0;
    for (auto& ref : _rigidbodys)
        if (engine::Rigidbody* body = ref.get()) body->Sleep();
}

engine::Bounds Ragdoll::MeshBounds() {
    engine::Transform* root = transform();
    // Climbs from the renderer towards the ragdoll and stops short of it, so a tag on the
    // ragdoll's own object doesn't count.
    auto carried = [root](engine::Transform* t) {
        for (; t && t != root; t = t->parent())
            if (t->gameObject()->CompareTag("Item")) return true;
        return false;
    };
    // Empty until the first renderer supplies a box. Starting from a default box would pull its
    // position into the union: boxes over x 10..11 and 11..12 must give 10..12.
    std::optional<engine::Bounds> bounds;
    for (engine::Renderer* renderer : GetComponentsInChildren<engine::Renderer>()) {
        // Other kinds of renderer, such as those of particles, would stretch the box beyond the
        // body.
        if (!dynamic_cast<engine::MeshRenderer*>(renderer) &&
            !dynamic_cast<engine::SkinnedMeshRenderer*>(renderer))
            continue;
        if (carried(renderer->transform())) continue;
        const bool weapon =
            std::any_of(skinMeshDatas.begin(), skinMeshDatas.end(), [renderer](const SkinMeshData& d) {
                return d.part == EnemiesData::SkinPart::Weapon && d.skinnedMeshRenderer.get() == renderer;
            });
        if (weapon) continue;
        if (bounds)
            bounds->Encapsulate(renderer->bounds());
        else
            bounds = renderer->bounds();
    }
    // A body with nothing left to measure gets default bounds.
    return bounds.value_or(engine::Bounds());
}

// Limp bodies lying and tumbling among the fighters cost the world most of its step in their
// contacts with each other, with their own parts and with the living fighters' bones: they keep
// only what a kill shows, a body thrown onto the street.
void Ragdoll::CollectParts() {
    _parts.clear();
    std::vector<engine::Rigidbody*> bodies;
    for (auto& body : _rigidbodys)
        if (body) bodies.push_back(body.get());
    // Inactive children are included, so a part that is switched on later already has its layer on
    // record.
    for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true)) {
        // Triggers keep their layer in both states.
        if (c->isTrigger()) continue;
        engine::GameObject* part = c->gameObject();
        engine::Rigidbody* home = nullptr;
        // Finds the nearest rigid body at or above the collider, which is the one it moves with. A
        // carried object with a body of its own therefore stops at that body and is dropped below,
        // as is a collider with none, because the list holds no nulls.
        for (engine::Transform* t = c->transform(); t && !home; t = t->parent())
            home = t->gameObject()->GetComponent<engine::Rigidbody>();
        if (std::find(bodies.begin(), bodies.end(), home) == bodies.end()) continue;
        // An object with several solid colliders is listed once.
        if (std::any_of(_parts.begin(), _parts.end(),
                        [part](const Part& p) { return p.object.get() == part; }))
            continue;
        _parts.push_back({engine::Ref<engine::GameObject>(part), part->layer()});
    }
    const int limp = engine::LayerMask::NameToLayer(LimpLayer);
    const int fighter = engine::LayerMask::NameToLayer(FighterLayer);
    // Without a limp layer the collision matrix stays as it is, and SetActiveRagdoll leaves the
    // parts' layers alone too.
    if (limp < 0 || _parts.empty()) return;
    // Every change of the matrix has the world pair its objects again: only the first body sets it.
    if (!engine::Physics::GetIgnoreLayerCollision(limp, limp))
        engine::Physics::IgnoreLayerCollision(limp, limp);
    if (fighter >= 0 && !engine::Physics::GetIgnoreLayerCollision(limp, fighter))
        engine::Physics::IgnoreLayerCollision(limp, fighter);
    const int street = engine::LayerMask::NameToLayer(StreetLayer);
    // The street's pairing with itself marks this set-up as done: the loop below switches it off
    // along with the others, so later bodies leave here. Anything added after this line runs only
    // for the first body.
    if (street < 0 || engine::Physics::GetIgnoreLayerCollision(street, street)) return;
    for (int layer = 0; layer < 32; ++layer)
        if (layer != limp) engine::Physics::IgnoreLayerCollision(street, layer);
    // The prop groups' ground lies level with the street's floor, which covers it: a limp body
    // resting on both would be solved twice.
    if (const int ground = engine::LayerMask::NameToLayer("Ground"); ground >= 0)
        engine::Physics::IgnoreLayerCollision(limp, ground);
}

// There is no early exit when the state is unchanged, because Awake and CollectRigidbody use this
// call to impose a state on everything.
void Ragdoll::SetActiveRagdoll(bool active) {
    _activeRagdoll = active;
    // Before the bodies change kind, so that they join the world on their new layer.
    const int limp = engine::LayerMask::NameToLayer(LimpLayer);
    if (limp >= 0)
        for (Part& part : _parts)
            if (engine::GameObject* go = part.object.get()) go->SetLayer(active ? limp : part.layer);
    // The animator and the simulation take turns: while one moves the bones, the other is off.
    if (engine::Animator* animator = _animator.get()) animator->SetEnabled(!active);
    for (auto& body : _rigidbodys)
        if (body) body->SetIsKinematic(!active);
}

// The pointer leads into _bones and is invalid once that vector grows or is reassigned, so don't
// hold on to it across such a change.
Ragdoll::Bone* Ragdoll::GetBone(BoneType type) {
    for (Bone& bone : _bones)
        if (bone.Key() == type) return &bone;
    return nullptr;
}

void Ragdoll::SetRandomSkin(EnemiesData::ItemID kind, float health, bool isHard, const WeaponHooks& ai) {
    Runtime* runtime = Runtime::Instance();
    // With no runtime or no current location the draw goes ahead as for an ordinary place, with a
    // default location ID and no golden set.
    const Orvik::RuntimeFlow::Location* location = runtime ? runtime->CurrentLocation() : nullptr;
    const bool golden = location && location->isBonus;
    const auto current = runtime ? runtime->currentLocationID : Orvik::Data::LocationData::ItemID{};
    const EnemiesData::SkinData* skin =
        Orvik::Data::DB::Instance()->enemySkins()->GetSkin(kind, health, isHard, golden, current);
    if (skin) DressSkin(*skin, kind, ai);
}

void Ragdoll::DressSkin(const EnemiesData::SkinData& skin, EnemiesData::ItemID kind, const WeaponHooks& ai) {
    for (SkinMeshData& entry : skinMeshDatas) {
        const EnemiesData::SkinContainer* container = nullptr;
        for (const auto& c : skin.containers)
            if (c.part == entry.part) {
                container = &c;
                break;
            }
        if (!container) continue;
        engine::SkinnedMeshRenderer* renderer = entry.skinnedMeshRenderer.get();
        if (renderer) {
            // A container without bone names keeps the renderer's present bones.
            if (!container->bones.empty()) {
                const std::vector<engine::Transform*> all = GetComponentsInChildren<engine::Transform>(true);
                std::vector<engine::Transform*> bones;
                for (const std::string& name : container->bones) {
                    engine::Transform* match = nullptr;
                    for (engine::Transform* t : all)
                        if (t->gameObject()->name() == name) {
                            match = t;
                            break;
                        }
                    // A name with no match still adds its null, because a skinned mesh refers to
                    // bones by index. For Hips, Tail, Head without a Tail, Head must stay at index
                    // 2.
                    bones.push_back(match);
                }
                renderer->SetBones(bones);
            }
            renderer->SetSharedMesh(engine::Mesh::Named(container->mesh));
            renderer->SetSharedMaterial(engine::Material::Named(container->material));
            engine::Transform* root = renderer->rootBone();
            // The changes build on the root's current pose rather than replace it, so applying
            // them again adds up: a scale of 1.1 put on twice gives 1.21. The offset is in world
            // axes, while the extra rotation, multiplied on the right, turns about the root's own
            // axes.
            if (container->changeTransform && root) {
                root->SetPosition(root->position() + container->offset);
                root->SetRotation(root->rotation() * engine::Euler(container->additionalRotation));
                root->SetLocalScale(root->localScale() * container->scale);
                // The animator writes its rest pose back on every step: the change must be part of it.
                if (engine::Animator* animator = _animator.get()) animator->SetRestPose(root);
            }
        }
        // Outside the renderer test, so the behaviour hears of its weapon even when the entry has
        // no renderer. A hook that wasn't filled in is skipped.
        if (container->part != EnemiesData::SkinPart::Weapon) continue;
        if (kind == EnemiesData::ItemID::Gangster && ai.gangsterSetSwingRoot)
            ai.gangsterSetSwingRoot(NamesABat(container->mesh));
        if (kind == EnemiesData::ItemID::ArmedBandit && ai.armedBanditSetWeapon)
            ai.armedBanditSetWeapon(NamesABat(container->mesh));
    }
}

void Ragdoll::Blink() {
    const Orvik::Data::SharedGameData* shared = Orvik::Data::DB::Instance()->sharedGameData();
    const engine::Color color = shared->damageColor;
    // The running flash is ended first; otherwise two tweens would write different alphas to the
    // same materials.
    _damageTweener.Kill();
    // Held by shared pointer because the getter and the setter both need it after this method has
    // returned. It starts at the colour's full alpha, so a hit in the middle of a fade flashes at
    // full strength again.
    auto alpha = std::make_shared<float>(color.a);
    _damageTweener = engine::Tweens::To([alpha] { return *alpha; },
                                        [this, alpha, color](float a) {
                                            *alpha = a;
                                            engine::Color flash = color;
                                            flash.a = a;
                                            for (auto& ref : _renderers) {
                                                engine::Renderer* r = ref.get();
                                                if (!r) continue;
                                                engine::Material* material = r->sharedMaterial();
                                                // The property is looked up on the shared material,
                                                // so material() is called just for renderers that
                                                // can show the flash.
                                                if (!material || !material->HasProperty(_damageColorProperty))
                                                    continue;
                                                r->material()->SetColor(_damageColorProperty, flash);
                                            }
                                        },
                                        0.0f, shared->damageColorDuration, this)
                         .SetEase(shared->damageColorCurve);
}

void Ragdoll::SetLayer(int value) {
    engine::Transform* parent = transform()->parent();
    // The search starts at the parent, so renderers beside the ragdoll, not just those under it,
    // are included.
    engine::GameObject* fighter = parent ? parent->gameObject() : gameObject();
    // Rebuilt from scratch on each call. A renderer that is inactive now stays out of the flash
    // and the untagged dissolve until the layer is set again.
    _renderers.clear();
    for (engine::Renderer* r : fighter->GetComponentsInChildren<engine::Renderer>(false))
        _renderers.emplace_back(r);
    for (auto& ref : _renderers) {
        engine::Renderer* r = ref.get();
        _layer = value;
        r->SetSortingOrder(value);
        engine::Material* shared = r->sharedMaterial();
        // Layer 3 gives sorting order 3 and stencil 7, so the stencil value falls as the order
        // rises.
        if (shared && shared->HasProperty(_stencilProperty))
            WriteFloat(*r, _stencilProperty, static_cast<float>(10 - value));
    }
    _layer = value;
}

void Ragdoll::SetVisualActive(bool active) {
    // Just the skinned renderers are switched; the objects stay active, so their colliders and
    // bodies carry on.
    for (SkinMeshData& entry : skinMeshDatas)
        if (entry.skinnedMeshRenderer) entry.skinnedMeshRenderer->SetEnabled(active);
}

engine::Tween Ragdoll::Dissolve(float value) {
    return Dissolve(value, 0.3f, nullptr);
}

void Ragdoll::WriteDissolve(float value, const char* targetTag) {
    // A null tag and an empty one differ: null goes to the renderers SetLayer collected, while
    // empty goes to every skinned renderer in skinMeshDatas.
    if (!targetTag) {
        for (auto& ref : _renderers) {
            engine::Renderer* r = ref.get();
            if (!r) continue;
            engine::Material* shared = r->sharedMaterial();
            if (shared && shared->HasProperty(_dissolveKey)) WriteFloat(*r, _dissolveKey, value);
        }
        return;
    }
    const std::string tag = targetTag;
    for (SkinMeshData& entry : skinMeshDatas) {
        engine::SkinnedMeshRenderer* r = entry.skinnedMeshRenderer.get();
        if (!r) continue;
        if (!tag.empty() && !r->gameObject()->CompareTag(tag)) continue;
        WriteFloat(*r, _dissolveKey, value);
    }
}

engine::Tween Ragdoll::Dissolve(float value, float duration, const char* targetTag) {
    // The text is copied because the tween runs after the caller's pointer may have gone. Null and
    // "" both become an empty string here, so the flag below keeps them apart.
    std::string tag = targetTag ? targetTag : "";
    const bool tagged = targetTag != nullptr;
    // Starts from the last value written: after a dissolve stopped at 0.4, a target of 1 runs from
    // 0.4 to 1. A tagged dissolve moves this value too. An earlier dissolve isn't ended here, so a
    // caller that starts another should stop the tween it was given.
    return engine::Tweens::To([this] { return _dissolve; },
                              [this, tag, tagged](float v) {
                                  _dissolve = v;
                                  WriteDissolve(v, tagged ? tag.c_str() : nullptr);
                              },
                              value, duration, this);
}

engine::Tween Ragdoll::DissolveHeroBaseCharacter(float value, float duration, CharacterHeroBase& character) {
    // A reference rather than a plain pointer, so that if the character is destroyed during the
    // tween, the body goes on dissolving and the attached objects are skipped.
    const engine::Ref<CharacterHeroBase> model(&character);
    return engine::Tweens::To(
        [this] { return _dissolve; },
        [this, model, value](float v) {
            _dissolve = v;
            WriteDissolve(v, nullptr);
            CharacterHeroBase* hero = model.get();
            if (!hero) return;
            for (auto& attached : hero->attachedObjects) {
                engine::Transform* object = attached.get();
                if (!object) continue;
                for (engine::ParticleSystem* ps :
                     object->gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
                    // The direction comes from the target, not from the current step's value.
                    // Asking for the state first keeps the effects from being restarted or stopped
                    // anew on every step.
                    if (value != 1 && !ps->isPlaying()) ps->Play(true);
                    if (value == 1 && !ps->isStopped()) ps->Stop(true);
                }
                for (engine::Renderer* r :
                     object->gameObject()->GetComponentsInChildren<engine::Renderer>()) {
                    engine::Material* shared = r->sharedMaterial();
                    if (shared && shared->HasProperty(_dissolveKey)) WriteFloat(*r, _dissolveKey, v);
                }
            }
        },
        value, duration, this);
}

void Ragdoll::SetRimAndOffset(bool isHard) {
    for (SkinMeshData& entry : skinMeshDatas) {
        engine::SkinnedMeshRenderer* r = entry.skinnedMeshRenderer.get();
        if (!r) continue;
        // Both values are written in either case, so an ordinary enemy clears what a hard one left
        // on the material.
        r->material()->SetFloat(RimBlur, isHard ? 0.8f : 0.0f);
        r->material()->SetFloat(RimOffset, isHard ? 2.5f : 0.0f);
    }
}

float Ragdoll::TotalMass() const {
    float total = 0;
    for (auto& body : _rigidbodys)
        if (body) total += body->mass();
    return total;
}

void Ragdoll::SetTotalMass(float value) {
    // The sign is dropped, so -64 acts as 64. A total of about zero is refused below and leaves
    // the masses as they were.
    const float total = std::fabs(value);
    if (engine::Approximately(total, 0.0f)) return;
    Bone* body = GetBone(BoneType::Body);
    Bone* pelvis = GetBone(BoneType::Pelvis);
    std::vector<engine::Rigidbody*> others;
    // The weighted split needs both bones; with either missing, all bodies share the total
    // equally.
    const bool split = body && pelvis;
    for (auto& ref : _rigidbodys) {
        engine::Rigidbody* rb = ref.get();
        if (!rb) continue;
        if (split && (rb == body->Rigidbody() || rb == pelvis->Rigidbody())) continue;
        others.push_back(rb);
    }
    float share = total;
    if (split) {
        // The two trunk parts take 0.15625 each and the others share 0.6875, which adds up to 1.
        // For a total of 64 that is 10, 10 and 44, so eleven other bodies get 4 each. The sum
        // holds only if both bones have their own rigid body.
        body->SetMass(total * 0.15625f);
        pelvis->SetMass(total * 0.15625f);
        share = total * 0.6875f;
    }
    // With no other bodies the loop doesn't run, so the division by their number can't meet a
    // zero.
    for (engine::Rigidbody* rb : others) rb->SetMass(share / static_cast<float>(others.size()));
}

void Ragdoll::CollectRigidbody() {
    _animator = GetComponent<engine::Animator>();
    _rigidbodys.clear();
    // Inactive children are left out, so a body that is switched off at this point isn't part of
    // the ragdoll.
    for (engine::Rigidbody* rb : GetComponentsInChildren<engine::Rigidbody>(false))
        _rigidbodys.emplace_back(rb);
    // Has to follow the collection, since it makes the bodies just found kinematic and enables the
    // animator just fetched.
    SetActiveRagdoll(false);
    // A bone without a transform is reported but kept in the list.
    for (const Bone& bone : _bones)
        if (!bone.Transform())
            engine::Log::Error(
                engine::Format("Has no bone transform at {0}, {1}", gameObject()->name(), bone.Key()));
}
