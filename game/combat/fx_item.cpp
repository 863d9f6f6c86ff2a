/*
 * Runs one pooled effect from play to hand-back. Play restores what the last use changed and
 * starts the main system; when that system reports its stop, OnParticleSystemStopped returns the
 * item to FXPool, at once or after a fade. The _played flag ties the two together, so that a stop
 * counts once and for the current use. The lists of systems and start alphas share their indexes.
 */
#include "game/combat/fx_item.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/tags.h"
#include "engine/tween/tweens.h"
#include "game/combat/fx_pool.h"

namespace Orvik::FX {

void FXItem::Reflect(engine::Fields& f) {
    f("_particleSystem", _particleSystem);
    f("pushWithFade", pushWithFade);
    f("fadeTime", fadeTime);
    f("simulationSpeed", simulationSpeed);
    f("disableOnStop", disableOnStop);
    f.Method("OnParticleSystemStopped", &FXItem::OnParticleSystemStopped);
}

// The calls that need the systems come through here too, so they work even before Awake has run.
// Inactive children are included; systems added after the first call are not seen.
void FXItem::CollectSystems() {
    if (_collected) return;
    _collected = true;
    ps.clear();
    for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>(true))
        ps.emplace_back(system);
}

void FXItem::Awake() {
    CollectSystems();
    trails.clear();
    for (engine::TrailRenderer* trail : GetComponentsInChildren<engine::TrailRenderer>(true))
        trails.emplace_back(trail);
    if (pushWithFade) {
        startAlphas.clear();
        // A missing system still gets an entry, which keeps startAlphas in step with ps.
        for (auto& system : ps) startAlphas.push_back(system ? system->main().startColor.color().a : 1.0f);
    }
    for (auto& system : ps)
        if (system) system->main().simulationSpeed = simulationSpeed;
}

void FXItem::Update() {
    if (_onUpdate) _onUpdate(this);
}

void FXItem::OnDisable() {
    // Switching the object off ends its particles; the next use starts a fresh run.
    _played = false;
    // A fade left running would push the item again from its completion, perhaps during its next
    // use.
    _fade.Kill();
    for (auto& system : ps)
        if (system) system->Clear(false);
}

float FXItem::Duration() {
    CollectSystems();
    float longest = 0;
    for (auto& system : ps)
        if (system) longest = std::max(longest, system->main().duration);
    return longest;
}

bool FXItem::IsLooped() {
    CollectSystems();
    return std::any_of(ps.begin(), ps.end(), [](auto& system) { return system && system->main().loop; });
}

// The index must lie within ps. The colour goes back as a single constant one, with its red, green
// and blue kept.
void FXItem::SetStartAlpha(size_t index, float alpha) {
    engine::ParticleSystem* system = ps[index].get();
    if (!system) return;
    engine::Color color = system->main().startColor.color();
    color.a = alpha;
    system->main().startColor = engine::MinMaxGradient(color);
}

void FXItem::Play() {
    for (auto& object : disableOnStop)
        if (object) object->SetActive(true);
    if (!emissionEnabled) EnableEmission(true);
    if (pushWithFade)
        for (size_t i = 0; i < ps.size() && i < startAlphas.size(); ++i) SetStartAlpha(i, startAlphas[i]);
    _fade.Kill();
    if (engine::ParticleSystem* main = _particleSystem.get()) {
        // A copy handed back while it still played would go on with its old run; and a stop it
        // reported since then is not this use's.
        if (!_played) main->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        main->Play(true);
    }
    // Set after the restart, so that a stop reported by the clearing above finds it false and is
    // ignored.
    _played = true;
}

void FXItem::Play(float delay) {
    // The routine outlasts this call, so it holds a Ref, checked after the wait, and not a bare
    // pointer.
    StartRoutine(Delay(delay, [self = engine::Ref<FXItem>(this)] {
        if (self) self->Play();
    }));
}

// Both parameters are taken by value: the coroutine keeps them in its own frame while it waits.
engine::Routine FXItem::Delay(float delay, std::function<void()> onComplete) {
    co_await engine::Seconds(delay);
    if (onComplete) onComplete();
}

// _played stays set, so the later stop report still hands the item back.
void FXItem::Stop() {
    for (auto& object : disableOnStop)
        if (object) object->SetActive(false);
    if (engine::ParticleSystem* main = _particleSystem.get()) main->Stop(true);
}

void FXItem::Push() {
    if (engine::ParticleSystem* main = _particleSystem.get()) main->Stop(true);
    FXPool::Instance()->Push(this);
}

void FXItem::Push(float delay) {
    StartRoutine(Delay(delay, [self = engine::Ref<FXItem>(this)] {
        if (self) self->Push();
    }));
}

// The hand-back is left to OnParticleSystemStopped, fade included; without a main system nothing
// happens here.
void FXItem::ReturnToPool() {
    if (engine::ParticleSystem* main = _particleSystem.get()) main->Stop(true);
}

void FXItem::EnableEmission(bool enable) {
    CollectSystems();
    for (auto& system : ps)
        if (system) system->emission().enabled = enable;
    // Remembered so that the next Play can switch emission on again: turning it off lasts for one
    // use.
    emissionEnabled = enable;
}

void FXItem::ChangeLayer(const std::string& layerName) {
    CollectSystems();
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // An unknown name leaves the systems on their present layers.
    if (layer < 0) {
        engine::Log::Error("FXItem: no layer named \"" + layerName + "\"");
        return;
    }
    for (auto& system : ps)
        if (system) system->gameObject()->SetLayer(layer);
}

// Returns the item so that calls can be chained; an empty function ends the updates.
FXItem* FXItem::SetUpdate(std::function<void(FXItem*)> onUpdate) {
    _onUpdate = std::move(onUpdate);
    return this;
}

void FXItem::OnParticleSystemStopped() {
    if (!_played) return;
    // Cleared before the push or the fade, so a second report cannot hand the item back twice.
    _played = false;
    if (!pushWithFade) {
        FXPool::Instance()->Push(this);
        return;
    }
    // Copied, so that a new fadeTime set during the fade does not skew its proportions.
    const float length = fadeTime;
    // The getter and setter share this value, which lives as long as the tween holds them.
    auto fade = std::make_shared<float>(0.0f);
    _fade = engine::Tweens::To([fade] { return *fade; },
                               [this, fade, length](float t) {
                                   *fade = t;
                                   // With length 0.5, t = 0.125 leaves 0.75, so a start alpha of
                                   // 0.8 becomes 0.6. A length of zero or less gives 0 instead of
                                   // dividing by it.
                                   const float left = length > 0 ? 1.0f - t / length : 0.0f;
                                   for (size_t i = 0; i < ps.size() && i < startAlphas.size(); ++i)
                                       SetStartAlpha(i, startAlphas[i] * left);
                               },
                               length, length, this)
                .OnComplete([this] {
                    for (size_t i = 0; i < ps.size(); ++i) SetStartAlpha(i, 0.0f);
                    // The handle is dropped before the push, because switching the item off kills
                    // _fade, and this tween is still inside its own completion.
                    _fade = engine::Tween();
                    FXPool::Instance()->Push(this);
                });
}

}  // namespace Orvik::FX
