#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What the pool holds: an engine component on the pooled object, so engine::Ref<IPoolObject>
// can hold one.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;

    // The template the object was copied from: the pool's key for it.
    virtual engine::GameObject* Template() const = 0;
    virtual void SetTemplate(engine::GameObject* objectTemplate) = 0;
    virtual engine::Transform* transform() const = 0;
    // Hands the object back: stops what it does first, then Pool::Return.
    virtual void ReturnToPool() = 0;
};
