#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

namespace detail {
class Core;
class ComponentIndex;
}  // namespace detail

// A part of a game object. Engine components (Transform, Renderer, ...) derive from this directly;
// everything with an on/off switch derives from Behaviour.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // True while Start has run (no per-frame callback comes before it).
    bool started() const { return started_; }
    // True between OnEnable and OnDisable: woken, enabled and active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledState_; }

    // Life-cycle and frame callbacks; the engine calls them inside its failure guard.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The bare forms mark the component, which then leaves that walk for good.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // The switch a Behaviour exposes; plain components are always on.
    virtual bool BehaviourEnabled() const { return true; }

    // Name used in log lines ("TypeName: message"): the class name without namespaces.
    std::string TypeName() const;

protected:
    Component() { kind_ = detail::ObjectKind::Component; }
    // Plain engine components are left out of the per-frame walks.
    bool receivesFrameCallbacks_ = false;

private:
    friend class detail::Core;
    friend class detail::ComponentIndex;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;           // its removal has begun: no second OnDisable or OnDestroy
    bool removing_ = false;             // removed: lookups skip it
    uint8_t bareCallbacks_ = 0;         // frame callbacks it does not override, once seen
    int frameIndex_[3] = {-1, -1, -1};  // positions in the fixed, update and late walks; -1 absent
    int indexType_ = -1;                // its list in the component index, -1 on none
    int indexSlot_ = -1;                // its place in that list
};

// A component with an enabled switch, routines and delayed calls.
class Behaviour : public Component {
public:
    Behaviour() {
        kind_ = detail::ObjectKind::Behaviour;
        receivesFrameCallbacks_ = true;
    }

    bool enabled() const { return enabled_; }
    // Runs OnEnable/OnDisable when the effective state changes.
    void SetEnabled(bool enabled);
    bool BehaviourEnabled() const override { return enabled_; }

    // Runs the routine up to its first wait before returning. Starts nothing (and logs an error)
    // when the object is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    // Keeps the callable (a lambda with captures) alive for as long as its routine runs.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<Routine, F&>>>
    RoutineHandle StartRoutine(F&& make) {
        auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(make));
        return StartRoutineKeeping((*holder)(), holder);
    }
    // Ends the routine; a running step goes on to its next wait first. Stale handles do nothing.
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls a method registered for this type by name after `delay` scaled seconds (phase 6).
    // Survives deactivation and disabling; dropped when the behaviour is removed.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

private:
    friend class detail::Core;
    RoutineHandle StartRoutineKeeping(Routine routine, std::shared_ptr<void> keep);
    bool enabled_ = true;
    int routines_ = 0;  // routines it owns: removal looks for them only when there are some
};

// Registry of methods callable by name (delayed calls, animation events, data-bound events).
// Reflection adds to it; a method is found by name among the types the object is.
class Methods {
public:
    struct Entry {
        std::function<bool(const Object&)> accepts;
        std::function<void(Object&, const std::string* arg)> call;
    };
    template <class T>
    static void Register(const std::string& name, void (T::*method)()) {
        Add(name, {[](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; },
                   [method](Object& o, const std::string*) { (dynamic_cast<T&>(o).*method)(); }});
    }
    template <class T>
    static void Register(const std::string& name, void (T::*method)(const std::string&)) {
        Add(name, {[](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; },
                   [method](Object& o, const std::string* arg) {
                       static const std::string empty;
                       (dynamic_cast<T&>(o).*method)(arg ? *arg : empty);
                   }});
    }
    static void Add(const std::string& name, Entry entry);
    // Calls the method of that name that the object's type has; false when it has none.
    // Exceptions reach the caller.
    static bool Call(Object& target, const std::string& name, const std::string* arg = nullptr);
    static bool Has(const Object& target, const std::string& name);
};

}  // namespace engine

// GameObject completes the component templates.
#include "engine/core/game_object.h"
