/*
 * Turns the static entry points into calls on the current Application's TweenManager, which holds
 * the tween state. Creating tweens, updating manual ones and setting the default ease go through
 * Get, which makes the manager if needed. Queries and bulk controls use Find, so without a manager
 * they return a plain default and create nothing.
 */
#include "engine/tween/tweens.h"

#include "engine/tween/alpha_plugin.h"
#include "engine/tween/tween_manager.h"

namespace engine {

Tween Tweens::Make(std::unique_ptr<detail::TweenPlugin> plugin, float duration, const Object* target) {
    return Tween(TweenManager::Get().Create(std::move(plugin), duration, target));
}

Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                      float duration, const Object* target) {
    return Make(std::make_unique<detail::AlphaPlugin>(std::move(getter), std::move(setter), alpha), duration,
                target);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> callback, const Object* target) {
    // With no plugin there is no value to write: the delay is simply the tween's duration, and the
    // callback waits for its completion.
    return Make(nullptr, delay, target).SetEase(Ease::Linear).OnComplete(std::move(callback));
}

Sequence Tweens::Sequence(const Object* target) {
    return engine::Sequence(TweenManager::Get().CreateSequence(target));
}

namespace {
// The ids are collected beforehand, so callbacks may make or kill tweens during the walk, and new
// ones are not visited. The result counts tweens acted on: of three, if the first one's callback
// kills the second, it is 2.
template <class F>
int ForEach(const std::vector<detail::TweenId>& ids, F&& f) {
    int n = 0;
    for (auto id : ids) {
        Tween t(id);
        if (!t.IsActive()) continue;  // an earlier one's callbacks may have killed it
        f(t);
        ++n;
    }
    return n;
}
}  // namespace

int Tweens::Kill(const Object* target, bool complete) {
    // Null selects nothing here, so tweens made without a target are not swept up by a null
    // pointer; KillAll reaches those.
    if (!target) return 0;
    TweenManager* m = TweenManager::Find();
    if (!m) return 0;
    return ForEach(m->TweensOf(target, false), [&](const Tween& t) { t.Kill(complete); });
}

int Tweens::Kill(const std::string& id, bool complete) {
    TweenManager* m = TweenManager::Find();
    if (!m) return 0;
    return ForEach(m->TweensWithId(id), [&](const Tween& t) { t.Kill(complete); });
}

int Tweens::Complete(const Object* target, bool withCallbacks) {
    if (!target) return 0;
    TweenManager* m = TweenManager::Find();
    if (!m) return 0;
    return ForEach(m->TweensOf(target, false), [&](const Tween& t) { t.Complete(withCallbacks); });
}

int Tweens::Pause(const Object* target) {
    if (!target) return 0;
    TweenManager* m = TweenManager::Find();
    if (!m) return 0;
    return ForEach(m->TweensOf(target, false), [](const Tween& t) { t.Pause(); });
}

int Tweens::Play(const Object* target) {
    if (!target) return 0;
    TweenManager* m = TweenManager::Find();
    if (!m) return 0;
    return ForEach(m->TweensOf(target, false), [](const Tween& t) { t.Play(); });
}

int Tweens::KillAll(bool complete) {
    TweenManager* m = TweenManager::Find();
    if (!m) return 0;
    return ForEach(m->TweensOf(nullptr, true), [&](const Tween& t) { t.Kill(complete); });
}

bool Tweens::IsTweening(const Object* target, bool alsoPaused) {
    TweenManager* m = TweenManager::Find();
    if (!m || !target) return false;
    for (auto id : m->TweensOf(target, false)) {
        Tween t(id);
        if (alsoPaused || t.IsPlaying()) return true;
    }
    return false;
}

int Tweens::ActiveCount() {
    TweenManager* m = TweenManager::Find();
    return m ? m->ActiveCount() : 0;
}

void Tweens::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    TweenManager::Get().Update(UpdateKind::Manual, deltaTime, unscaledDeltaTime);
}

Ease Tweens::defaultEase() {
    TweenManager* m = TweenManager::Find();
    // The same ease a new manager starts with, so making one does not change the answer.
    return m ? m->DefaultEase() : Ease::OutQuad;
}

void Tweens::SetDefaultEase(Ease ease) {
    // Unset means "use the default", so it cannot be the default itself; passing it restores
    // OutQuad.
    TweenManager::Get().SetDefaultEase(ease == Ease::Unset ? Ease::OutQuad : ease);
}

}  // namespace engine
