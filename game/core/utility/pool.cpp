/*
 * Keeps free copies of templates in queues keyed by the template's instance id. Get pops the front
 * of a queue and Return appends to the back; when a queue runs dry, a new copy is made and passed
 * through Return, so new and used objects enter it the same way. Objects in use are not tracked
 * here: the template each one carries is what leads it back to its queue.
 */
#include "game/core/utility/pool.h"

#include <algorithm>

#include "engine/assets/instantiate.h"
#include "engine/core/exception.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/utility/simple_pool_object.h"

Pool::List* Pool::Find(const engine::GameObject* objectTemplate) {
    if (!objectTemplate) return nullptr;
    auto it = _pool.find(objectTemplate->GetInstanceID());
    return it == _pool.end() ? nullptr : &it->second;
}

void Pool::InitPoolItem(const engine::GameObject* objectTemplate, int count) {
    if (!objectTemplate || !objectTemplate->IsAlive())
        throw engine::Exception("Pool: the object template is missing or destroyed");
    // An existing list is left alone, so a repeated call only adds copies. The list must exist
    // before the loop, since Return ignores objects whose template has none.
    _pool.try_emplace(objectTemplate->GetInstanceID());
    for (int i = 0; i < count; ++i) MakePoolObject(objectTemplate);
}

void Pool::MakePoolObject(const engine::GameObject* objectTemplate) {
    engine::GameObject* copy = engine::Instantiate(objectTemplate);
    IPoolObject* poolObject = copy->GetComponent<IPoolObject>();
    if (!poolObject) poolObject = copy->AddComponent<SimplePoolObject>();
    // Must come before Return, which finds the list through this template.
    poolObject->SetTemplate(const_cast<engine::GameObject*>(objectTemplate));
    Return(poolObject);
}

void Pool::Return(IPoolObject* poolObject) {
    if (!poolObject) return;
    List* list = Find(poolObject->Template());
    if (!list) return;
    poolObject->transform()->SetParent(transform(), true);
    poolObject->transform()->gameObject()->SetActive(false);
    if (std::find(list->begin(), list->end(), poolObject) == list->end()) list->push_back(poolObject);
}

engine::GameObject* Pool::Get(const engine::GameObject* objectTemplate) {
    List* list = Find(objectTemplate);
    if (!list) {
        // Throws for a null or destroyed template, so the second Find does yield a list.
        InitPoolItem(objectTemplate, 1);
        list = Find(objectTemplate);
    }
    // Something else may have destroyed a free object; it is not handed out.
    while (!list->empty() && !list->front()) list->pop_front();
    // The key already exists here, so the copy is appended to the very list that the pointer
    // refers to.
    if (list->empty()) InitPoolItem(objectTemplate, 1);
    IPoolObject* poolObject = list->front().get();
    list->pop_front();
    engine::GameObject* object = poolObject->transform()->gameObject();
    object->SetActive(true);
    return object;
}

engine::GameObject* Pool::Get(const engine::GameObject* objectTemplate, engine::Transform* newParent) {
    engine::GameObject* object = Get(objectTemplate);
    object->transform()->SetParent(newParent, true);
    return object;
}

engine::GameObject* Pool::Get(const engine::GameObject* objectTemplate, engine::Transform* newParent,
                              const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* object = Get(objectTemplate, newParent);
    object->transform()->SetPositionAndRotation(position, rotation);
    return object;
}

size_t Pool::FreeCount(const engine::GameObject* objectTemplate) const {
    if (!objectTemplate) return 0;
    auto it = _pool.find(objectTemplate->GetInstanceID());
    if (it == _pool.end()) return 0;
    // Refs to destroyed objects can stay in the list until Get reaches them, so its size could be
    // too high.
    size_t live = 0;
    for (const auto& entry : it->second)
        if (entry) ++live;
    return live;
}

template class Singleton<Pool>;
