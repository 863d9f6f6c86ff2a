#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

class Transform;

// A node of the scene tree: a name, an active switch, a tag, a layer, a transform and components.
class GameObject : public Object {
public:
    // Makes an object under `parent`, or a root of the active scene (of the scene being built,
    // inside a scene build). It wakes at once when active in the hierarchy.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    // From a pool of equal slots: scenes make and remove objects by the thousand.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    Transform* transform() const { return transform_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Wakes, enables or disables the subtree as its effective state changes; deactivation ends
    // the routines of its behaviours.
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) ++relayers_;
        layer_ = layer;
    }
    // Layer changes of any object, ever.
    static uint64_t relayers() { return relayers_; }

    Scene scene() const;
    bool woken() const { return woken_; }

    // Awake (and OnEnable) run inside the call when the object is active in the hierarchy.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Takes ownership of a component made elsewhere (templates, reflection by type name).
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // First component that is a T (derived types count).
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->removing_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // First component whose type is exactly T.
    template <class T>
    T* GetComponentExact() const {
        for (auto& c : components_)
            if (!c->removing_ && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removing_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* ParentObject() const;
    size_t ChildCount() const;
    GameObject* Child(size_t index) const;

    // Walks this object and its descendants in hierarchy order while the visitor returns true.
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const;

private:
    friend class detail::Core;
    friend class Transform;
    GameObject();
    void Attach(std::unique_ptr<Component> component);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t relayers_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool woken_ = false;
    bool removing_ = false;
    bool detachPending_ = false;  // removed in a batch: leaves its list when the batch ends
    int sceneHandle_ = 0;         // for roots; children read their root's
};

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->ParentObject()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class F>
bool GameObject::VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (size_t i = 0; i < ChildCount(); ++i)
        if (!Child(i)->VisitTree(includeInactive, visit)) return false;
    return true;
}

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine

// Most users of objects need transforms too.
#include "engine/core/transform.h"
