#pragma once

#include <functional>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "game/data/fx_type.h"

// A model of the hero-base room (the shell or one item at one level) that comes into view and
// vanishes through its materials' dissolve: 1 is fully dissolved, 0 fully shown. It starts
// invisible; parts in disappearRenders are the other way round, seen only while it is dissolved.
class LaboratoryItem : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    void Reflect(engine::Fields& f) {
        f("dissolveDuration", dissolveDuration);
        f("disappearRenders", disappearRenders);
        f("FX", FX);
        f("celebrationVfx", celebrationVfx);
        f("anyMeshes", anyMeshes);
    }

    // Gathers every renderer below and hides the model.
    void Awake() override;
    void OnDestroy() override;

    // Dissolves in over dissolveDuration (game time); onComplete once fully shown.
    void Show(Action onComplete = {});
    // Dissolves out; onComplete once gone.
    void Hide(Action onComplete = {});
    void ShowInstant();
    // Both dissolve properties of every material of the renderer.
    static void SetDissolve(engine::Renderer* renderer, float value);

    float dissolveDuration = 0.5f;
    // Every renderer under the model, gathered on waking; the WEAPONS model also gets the hero
    // model's stick.
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::vector<engine::Ref<engine::Renderer>> disappearRenders;
    engine::Ref<engine::ParticleSystem> FX;
    Orvik::FX::FXType celebrationVfx = Orvik::FX::FXType::None;
    std::vector<engine::Ref<engine::GameObject>> anyMeshes;
    float val = 1;

private:
    void SetAnyMeshes(bool active);
    void StartDissolve(float to, bool withDisappearing, Action onComplete);

    engine::Tween dissolveTween_;
};
