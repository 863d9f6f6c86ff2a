/*
 * Passes what components and behaviours are asked to do on to their game object or to the Core.
 * Delayed calls are kept there by method name, checked first against a table where the target's
 * type decides between entries of one name. Whatever reaches the Core needs an Application, as
 * Core::Get throws without one.
 */
#include "engine/core/component.h"

#include <map>

#include "engine/core/component_index.h"
#include "engine/core/core.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

Component::~Component() {
    // Goes by the stored list number, as typeid would by now name only Component; one never put on
    // an object has none and is skipped.
    detail::ComponentIndex::Remove(*this);
}

void Component::FixedUpdate() {
    // Bits 0 to 2 match the fixed, update and late walks; an override that calls this base version
    // is marked too and leaves the walk.
    bareCallbacks_ |= 1u << 0;
}
void Component::Update() {
    bareCallbacks_ |= 1u << 1;
}
void Component::LateUpdate() {
    bareCallbacks_ |= 1u << 2;
}

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return gameObject_->CompareTag(tag);
}
std::string Component::TypeName() const {
    return engine::TypeName(typeid(*this));
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an object only the flag changes; it is read once the component is attached and
    // woken.
    if (gameObject()) detail::Core::Get().UpdateEnabled(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return StartRoutineKeeping(std::move(routine), nullptr);
}

RoutineHandle Behaviour::StartRoutineKeeping(Routine routine, std::shared_ptr<void> keep) {
    return detail::Core::Get().Start(*this, std::move(routine), nullptr, std::move(keep));
}

void Behaviour::StopRoutine(RoutineHandle& handle) {
    detail::StopRoutine(handle);
    handle = {};
}

void Behaviour::StopAllRoutines() {
    detail::Core::Get().StopOwner(*this);
}

void Behaviour::Invoke(const std::string& method, float delay) {
    InvokeRepeating(method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    if (!Methods::Has(*this, method)) {
        Log::Error(TypeName() + ": Trying to Invoke method " + TypeName() + "." + method +
                   " couldn't be called.");
        return;
    }
    // Stored as an absolute time: asked at 10 with a delay of 2.5, it is due at 12.5.
    detail::Core::Get().invocations.push_back({Ref<Behaviour>(this), method, Time::time() + delay, rate});
}

void Behaviour::CancelInvoke(const std::string& method) {
    // Emptied, not erased, so cancelling from inside an invoked method shifts no entries.
    for (auto& inv : detail::Core::Get().invocations)
        if (inv.target.get() == this && inv.method == method) inv.target.Reset();
}

void Behaviour::CancelInvoke() {
    for (auto& inv : detail::Core::Get().invocations)
        if (inv.target.get() == this) inv.target.Reset();
}

bool Behaviour::IsInvoking(const std::string& method) const {
    for (auto& inv : detail::Core::Get().invocations)
        if (inv.target.get() == this && inv.method == method) return true;
    return false;
}

namespace {
std::multimap<std::string, Methods::Entry>& MethodTable() {
    static std::multimap<std::string, Methods::Entry> table;
    return table;
}
const Methods::Entry* FindMethod(const Object& target, const std::string& name) {
    auto [begin, end] = MethodTable().equal_range(name);
    // Equal names keep the order they were added in, so when a base and a derived type both
    // register one, the earlier entry wins.
    for (auto it = begin; it != end; ++it)
        if (it->second.accepts(target)) return &it->second;
    return nullptr;
}
}  // namespace

void Methods::Add(const std::string& name, Entry entry) {
    MethodTable().emplace(name, std::move(entry));
}

bool Methods::Call(Object& target, const std::string& name, const std::string* arg) {
    const Entry* e = FindMethod(target, name);
    if (!e) return false;
    e->call(target, arg);
    return true;
}

bool Methods::Has(const Object& target, const std::string& name) {
    return FindMethod(target, name) != nullptr;
}

}  // namespace engine
