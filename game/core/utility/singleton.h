#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/statics.h"
#include "game/core/utility/full_type_name.h"

// The one live instance of a scene service: `class Pool : public Singleton<Pool>`.
//
// Instance() gives the instance that registered itself on waking, else the first one active in
// the loaded scenes, else a fresh T on a new object named "[Full.Type.Name]". Setup runs once for
// the instance that becomes registered; a second instance that wakes later is left alone and
// never set up. A destroyed instance (a scene load took it) counts as absent.
//
// The waking step is Awake, which is final so no service can skip its registration: a service
// that needs a waking step of its own overrides OnAwake, which runs right after.
//
// Instance() makes a T, so every unit calling it would compile T's whole construction again
// (seconds a unit in a sanitizer build). A service therefore ends its header with
// `extern template class Singleton<T>;` and its .cpp with `template class Singleton<T>;`.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // Never null: makes the service when none exists; its Setup has run by the time this returns.
    static T* Instance();
    // Forgets the registered instance without touching its object, so the next Instance looks
    // again (and may find, and set up, the same object a second time).
    static void ResetInstance() { _instance.Reset(); }

    // Shows or hides the whole object that carries the service.
    void SetActive(bool active) { gameObject()->SetActive(active); }

    // One-time initialiser of the instance that becomes registered.
    virtual void Setup() = 0;

    void Awake() final;

protected:
    // The service's own waking step; runs on every instance, registered or not.
    virtual void OnAwake() {}

private:
    static void Register(T* instance);

    inline static engine::Ref<T> _instance;
};

template <class T>
void Singleton<T>::Register(T* instance) {
    // Registered on first use; a stale Ref must not outlive the application that made it.
    static engine::StaticReset reset{[] { _instance.Reset(); }};
    _instance = instance;
}

template <class T>
T* Singleton<T>::Instance() {
    if (T* live = _instance.get()) return live;
    if (T* found = engine::FindObjectOfType<T>()) {
        // Found before it woke, or after a ResetInstance: its own waking step will not set it up.
        Register(found);
        found->Setup();
        return found;
    }
    engine::GameObject* go = engine::GameObject::Create(engine::Format("[{0}]", FullTypeName<T>()));
    T* made = go->AddComponent<T>();
    // Inside a scene or template build the new object wakes only when the build ends; set it up
    // now so callers can rely on Setup, and its Awake then finds it registered.
    if (_instance.get() != made) {
        Register(made);
        made->Setup();
    }
    return made;
}

template <class T>
void Singleton<T>::Awake() {
    if (!_instance.get()) {
        Register(static_cast<T*>(this));
        Setup();
    }
    OnAwake();
}
