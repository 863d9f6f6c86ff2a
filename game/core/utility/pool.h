#pragma once

#include <cstddef>
#include <deque>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/core/utility/i_pool_object.h"
#include "game/core/utility/singleton.h"

// The scene's shared pool of reusable objects, one free list per object template. Free objects
// sit inactive under the pool's own transform and are handed out in the order they came back.
// Nothing is ever destroyed by the pool; it goes with the game scene, objects and all.
class Pool : public Singleton<Pool> {
public:
    // Makes sure the template has a free list, then adds `count` new copies to it (0 only makes
    // the list, so that returns of its objects are taken from then on).
    void InitPoolItem(const engine::GameObject* objectTemplate, int count);
    // Takes the object back: under the pool (world placement kept), inactive, at the end of its
    // template's list. An object whose template this pool never saw is left as it is. An object
    // that is already free stays where it is in the list: a second return must not let two users
    // get the same object.
    void Return(IPoolObject* poolObject);
    // The free object of the template that came back longest ago (a new copy when none is free),
    // activated. It is still under the pool where it was returned when its OnEnable runs; the
    // overloads move it only after that.
    engine::GameObject* Get(const engine::GameObject* objectTemplate);
    // Then under newParent, keeping its world placement.
    engine::GameObject* Get(const engine::GameObject* objectTemplate, engine::Transform* newParent);
    // Then at that world position and rotation.
    engine::GameObject* Get(const engine::GameObject* objectTemplate, engine::Transform* newParent,
                            const engine::Vector3& position, const engine::Quaternion& rotation);

    // Free objects of the template (0 for one never seen).
    size_t FreeCount(const engine::GameObject* objectTemplate) const;

    void Setup() override {}

private:
    using List = std::deque<engine::Ref<IPoolObject>>;

    void MakePoolObject(const engine::GameObject* objectTemplate);
    List* Find(const engine::GameObject* objectTemplate);

    // Keyed by the template's instance id: a template outlives any one pool.
    std::unordered_map<int, List> _pool;
};

// Compiled once, in pool.cpp, not again in every unit that asks for the service.
extern template class Singleton<Pool>;
