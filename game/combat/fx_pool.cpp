/*
 * Turns an effect id into a live, placed and playing FXItem. Each Play overload takes a copy
 * through Take, sets its parent and placement, resets its scale and starts it; the overloads
 * differ in how they read the position and in when the effect starts. Push gives the item back to
 * the object pool, which Setup brings into being beforehand.
 */
#include "game/combat/fx_pool.h"

#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "game/combat/fx_item.h"
#include "game/core/utility/pool.h"

namespace Orvik::FX {

void FXPool::Container::Reflect(engine::Fields& f) {
    f("type", type);
    f("gameObject", gameObject);
    if (engine::ReadContext* ctx = f.reading()) {
        // Without an item the pool's copy would have nothing to play or to hand back.
        gameObject.OnLoad([type = type, file = ctx->file(), at = ctx->Path()](engine::GameObject& root) {
            if (!root.GetComponent<FXItem>())
                engine::ReadContext(file).FailAt(
                    at, engine::Format("the effect template of {0} carries no FXItem", type));
        });
    }
}

void FXPool::Setup() {
    // Made here, as the scene wakes, so that the pool lives in the scene that holds the effects.
    Pool::Instance();
}

FXItem* FXPool::Take(FXType type) {
    const Container* found = nullptr;
    // The first match wins, so a later container with the same id is never used.
    for (const Container& container : _continers)
        if (container.type == type) {
            found = &container;
            break;
        }
    if (!found) return nullptr;
    // The first play loads the template, and a broken one throws here with its load's message.
    const engine::GameObject* effect = found->gameObject.get();
    if (!effect) return nullptr;
    engine::GameObject* copy = Pool::Instance()->Get(effect);
    // A reused copy may still hang under another parent; detaching it here lets the overload
    // without a parent skip that step.
    copy->transform()->SetParent(nullptr, true);
    return copy->GetComponent<FXItem>();
}

FXItem* FXPool::Play(FXType type, engine::Vector3 position, engine::Transform* parent) {
    FXItem* item = Take(type);
    if (!item) return nullptr;
    engine::Transform* t = item->transform();
    t->SetParent(parent, true);
    t->SetPosition(position);
    // Reparenting with the world placement kept may have altered the local scale to offset the
    // parent's. Resetting it makes the effect follow the parent: under a parent scaled by 2 it
    // shows at double size.
    t->SetLocalScale({1, 1, 1});
    item->Play();
    return item;
}

FXItem* FXPool::Play(FXType type, engine::Vector3 position, engine::Quaternion rotation,
                     engine::Transform* parent) {
    FXItem* item = Take(type);
    if (!item) return nullptr;
    engine::Transform* t = item->transform();
    // The parent comes first, because the local values below are measured from it; set earlier,
    // they would be converted to keep the world placement.
    t->SetParent(parent, true);
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale({1, 1, 1});
    item->Play();
    return item;
}

FXItem* FXPool::Play(FXType type, engine::Vector3 position, engine::Quaternion rotation,
                     engine::Transform* parent, float delay) {
    FXItem* item = Take(type);
    if (!item) return nullptr;
    engine::Transform* t = item->transform();
    // Without a parent the copy is already at the scene root, where Take left it.
    if (parent) t->SetParent(parent, true);
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale({1, 1, 1});
    // The item is taken and placed now; only its start waits.
    item->Play(delay);
    return item;
}

FXItem* FXPool::Play(FXType type, engine::Vector3 position, engine::Quaternion rotation) {
    FXItem* item = Take(type);
    if (!item) return nullptr;
    engine::Transform* t = item->transform();
    // At the scene root world and local placement agree, so no parent needs setting.
    t->SetPositionAndRotation(position, rotation);
    t->SetLocalScale({1, 1, 1});
    item->Play();
    return item;
}

FXItem* FXPool::Play(FXType type, engine::Transform* parent) {
    FXItem* item = Take(type);
    if (!item) return nullptr;
    engine::Transform* t = item->transform();
    t->SetParent(parent, true);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(engine::QuaternionIdentity);
    t->SetLocalScale({1, 1, 1});
    item->Play();
    return item;
}

void FXPool::Push(FXItem* item) {
    Pool::Instance()->Return(item);
}

// onComplete runs even when the item has been destroyed during the wait, so a caller may rely on
// it for its own follow-up.
void FXPool::Push(FXItem* item, float delay, std::function<void()> onComplete) {
    // The item is held by the call itself, not by a field that a later request may overwrite.
    engine::Tweens::DelayedCall(
        delay,
        [item = engine::Ref<FXItem>(item), onComplete = std::move(onComplete)] {
            if (FXItem* live = item.get()) Pool::Instance()->Return(live);
            if (onComplete) onComplete();
        },
        this);
}

}  // namespace Orvik::FX

// The one instantiation behind the header's extern declaration; without it the singleton's members
// would be missing at link time.
template class Singleton<Orvik::FX::FXPool>;
