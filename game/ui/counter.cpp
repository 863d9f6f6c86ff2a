/*
 * Shows a saved amount as text, either set at once through Follow or counted towards by a tween
 * through FollowAnimated, OnChanged and Animate. prevValue hands the target of one change to the
 * next, so a count starts where the last one was heading, even if the text has not got there yet.
 * Showing or hiding an animated counter also reports it to the UI manager. WorldPointUnder works
 * apart from all this and turns the counter's screen place into a point in the game world.
 */
#include "game/ui/counter.h"

#include <charconv>
#include <string>

#include "engine/audio/audio_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/flow/eye.h"
#include "game/ui/ui_manager.h"

namespace Orvik::UI {

void Counter::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("order", order);
    f("icon", icon);
    f("text", text);
    f("counterT", counterT);
}

void Counter::SetValue(int v) {
    if (engine::Text* label = text.get()) label->SetText(std::to_string(v));
}

int Counter::Value() const {
    const engine::Text* label = text.get();
    if (!label) return 0;
    const std::string& shown = label->text();
    int value = 0;
    auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    // The whole text has to parse: "120" gives 120, while "12/30", an empty text or a number too
    // large for int gives 0.
    return error == std::errc() && end == shown.data() + shown.size() ? value : 0;
}

void Counter::Follow(PlayerPrefsData<int>& saved) {
    SetValue(saved.Value());
    followed_ = saved.OnChange.Subscribe([this](const int& v) { SetValue(v); });
}

engine::Vector3 Counter::WorldPointUnder(engine::Ref<engine::Canvas>& rootCanvas) {
    engine::Transform* rect = counterT ? counterT->transform() : transform();
    // rootCanvas refers to the caller's own field, so a canvas found here is kept and the search
    // is not repeated.
    if (!rootCanvas)
        if (auto* canvas = GetComponentInParent<engine::Canvas>(true)) rootCanvas = canvas->rootCanvas();
    const engine::Component* uiCamera = rootCanvas ? rootCanvas->eventCamera() : nullptr;
    const engine::Vector2 screen =
        engine::RectTransformUtility::WorldToScreenPoint(uiCamera, rect->position());
    engine::Camera* camera = Eye::Instance()->Camera();
    if (!camera) camera = engine::Camera::main();
    // With neither the eye's camera nor a main camera there is no ray, and the counter's own
    // position is the answer.
    if (!camera) return rect->position();
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    float enter = 0;
    // Whether the ray meets the plane is not asked: the distance serves either way.
    engine::Plane(engine::Vector3Back, engine::Vector3Zero).Raycast(ray, enter);
    // An enter of 12 gives the point 10 units along the ray.
    return ray.GetPoint(enter - 2);
}

void AnimatedCounter::Reflect(engine::Fields& f) {
    Counter::Reflect(f);
    f("animatedAccrualTime", animatedAccrualTime);
    f("punch", punch);
    f("punchDuration", punchDuration);
    f("playSoundDelay", playSoundDelay);
}

void AnimatedCounter::Show(Action onComplete) {
    Counter::Show(std::move(onComplete));
    // Told after the base call, so the manager hears of a show that has already begun; without a
    // manager the counter still shows.
    if (auto* ui = UIManager::Instance()) ui->OnCounterShown(this, true);
}

void AnimatedCounter::ShowInstant() {
    Counter::ShowInstant();
    if (auto* ui = UIManager::Instance()) ui->OnCounterShown(this, true);
}

void AnimatedCounter::Hide(Action onComplete) {
    Counter::Hide(std::move(onComplete));
    if (auto* ui = UIManager::Instance()) ui->OnCounterShown(this, false);
}

void AnimatedCounter::HideInstant() {
    Counter::HideInstant();
    if (auto* ui = UIManager::Instance()) ui->OnCounterShown(this, false);
}

void AnimatedCounter::OnDestroy() {
    changed_.Reset();
    // The tween callbacks hold a plain this, so these handles are killed before the object goes.
    punchTween.Kill();
    accuralTween.Kill();
}

void AnimatedCounter::FollowAnimated(PlayerPrefsData<int>& saved) {
    SetValue(saved.Value());
    // Without this the first change would count up from 0 instead of from the amount shown.
    prevValue = saved.Value();
    changed_ = saved.OnChange.Subscribe([this](const int& v) { OnChanged(v); });
}

void AnimatedCounter::Animate(int value, engine::ParticleSystem* fx) {
    const int from = prevValue;
    prevValue = value;
    const float length = animatedAccrualTime;
    accuralTween = engine::Tweens::To([] { return 0.0f; },
                                      [this, from, value, length](float t) {
                                          const float p = length > 0 ? t / length : 1;
                                          // From 100 to 150 in 0.5 seconds, the text shows 125 at
                                          // 0.25. The cast drops the fraction, and a length of 0
                                          // shows the target at once.
                                          SetValue(static_cast<int>(from + (value - from) * p));
                                      },
                                      length, length, this)
                       .SetEase(engine::Ease::Linear)
                       .SetUpdate(true);
    engine::Transform* rect = counterT ? counterT->transform() : transform();
    // Completed first so that the scale is back at its base; otherwise quick changes would build
    // punch upon punch.
    if (punchTween.IsActive()) punchTween.Complete();
    punchTween = engine::TransformTweens::PunchScale(rect, {punch, punch, punch}, punchDuration, 10, 1)
                     .SetUpdate(true)
                     .OnComplete([this] { punchTween = {}; });
    if (fx) {
        if (fx->isPlaying()) fx->Stop();
        fx->Play();
    }
}

void AnimatedCounter::SoundThrottled() {
    const float now = static_cast<float>(engine::Time::time());
    // With a delay of 2.5 and a last sound at 10, a change at 12.5 is still silent. lastPlayTime
    // starts at 0, so the first 2.5 seconds of game time are silent too. A refused call does not
    // lengthen the wait.
    if (now - lastPlayTime <= playSoundDelay) return;
    lastPlayTime = now;
    engine::AudioManager::PlaySound("add_money");
}

}  // namespace Orvik::UI
