#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/value_plugin.h"

namespace engine {

// The tween library's entry points.
//
// Target and lifetime: a tween belongs to its target, the object it animates. Its getter, setter
// and callbacks run only while the target is alive, so they may hold a raw pointer to it (and to
// objects that outlive it) but to nothing else that can die. Once the target is removed the tween
// is killed before its next update, without callbacks. A tween without a target lives until it
// completes or is killed, across scene loads. Deactivating an object neither pauses nor kills its
// tweens.
//
// Timing: a tween first advances at the next update of its kind that begins after it was made (a
// normal tween made in Update advances in the same frame's tween phase; one made inside the tween
// phase, in the next frame). A zero-length tween completes there, never inside the call that made
// it. Tweens of one kind advance in the order they were made, so of two tweens writing one value
// the later-made one's write stands.
//
// A shortcut for another module is a few lines over To with the target set:
//   Tween Fade(CanvasGroup* g, float alpha, float duration) {
//       return Tweens::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration, g);
//   }
class Tweens {
public:
    // A tween of a value from its current one (read when the tween starts) to `end` over
    // `duration` seconds. The value type is what the getter returns: float, int (rounded), Vector2,
    // Vector3, Vector4, Color or Quaternion (the shortest turn).
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    static Tween To(Getter getter, Setter setter, std::type_identity_t<T> end, float duration,
                    const Object* target = nullptr) {
        static_assert(std::is_invocable_v<Setter&, T>, "the setter must take the getter's value type");
        // The setter goes as it is: a small float one is kept without std::function.
        return Make(
            std::make_unique<detail::ValuePlugin<T>>(std::function<T()>(std::move(getter)), setter, end),
            duration, target);
    }

    // A tween of a colour's alpha alone (fades); the other channels stay as they are at each step.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float alpha,
                         float duration, const Object* target = nullptr);

    // A tween that does nothing but run its clock: OnComplete after `delay` seconds.
    static Tween DelayedCall(float delay, std::function<void()> callback, const Object* target = nullptr);

    // An empty sequence to build.
    static engine::Sequence Sequence(const Object* target = nullptr);

    // A tween over a plugin (for shortcuts that need more than a getter and a setter).
    static Tween Make(std::unique_ptr<detail::TweenPlugin> plugin, float duration, const Object* target);

    // Kills the tweens and sequences whose target is `target` (OnKill runs; with complete they
    // complete with callbacks first). Tweens nested in sequences are left to their sequence.
    // Returns how many.
    static int Kill(const Object* target, bool complete = false);
    // The same for the tweens with that id.
    static int Kill(const std::string& id, bool complete = false);
    // Completes them (see TweenHandle::Complete).
    static int Complete(const Object* target, bool withCallbacks = true);
    static int Pause(const Object* target);
    static int Play(const Object* target);
    static int KillAll(bool complete = false);
    // Whether a live tween has that target (a playing one unless alsoPaused).
    static bool IsTweening(const Object* target, bool alsoPaused = false);
    // Live top-level tweens and sequences.
    static int ActiveCount();

    // Advances every tween set to UpdateKind::Manual by the given steps (each by the one its
    // unscaled flag picks). Owners that keep their own clocks step theirs one by one through
    // the handle's ManualUpdate instead.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);

    // The ease of tweens that set none: OutQuad. Sequences that set none run linearly. Changing
    // it lasts until the Application goes.
    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);
};

}  // namespace engine
