/*
 * Ties a game object to the core, which creates it, attaches its components and reacts to its
 * active switch, and to its transform, through which parent, children and scene are found. The
 * transform must therefore be set before those lookups.
 */
#include "engine/core/game_object.h"

#include "engine/core/core.h"
#include "engine/core/object_pool.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject() {
    kind_ = detail::ObjectKind::GameObject;
}
GameObject::~GameObject() {
    // Children go before the components that refer to them; the transform owns the children.
    if (transform_) transform_->children_.clear();
    // Cleared here because tag_ and the other members declared after components_ would be gone by
    // the time it was destroyed on its own.
    components_.clear();
}

void* GameObject::operator new(std::size_t size) {
    return detail::PoolOf<GameObject>().Take(size);
}

void GameObject::operator delete(void* p, std::size_t size) {
    detail::PoolOf<GameObject>().Give(p, size);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return detail::Core::Get().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Stored first, so the core sees the new value when it is told.
    activeSelf_ = active;
    detail::Core::Get().OnActiveChanged(*this);
}

void GameObject::SetTag(std::string tag) {
    // Runs before the move, while tag still holds its text.
    Tags::Require(tag);
    tag_ = std::move(tag);
}

Scene GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return Scene{t->gameObject()->sceneHandle_};
}

GameObject* GameObject::ParentObject() const {
    return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}
size_t GameObject::ChildCount() const {
    return transform_->children_.size();
}
GameObject* GameObject::Child(size_t index) const {
    return transform_->children_[index].get();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    detail::Core::Get().AttachComponent(*this, std::move(component));
}

}  // namespace engine
