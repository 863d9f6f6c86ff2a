/*
 * Start sets a poll for the analytics settings against a real-time timeout, and whichever ends
 * first gets through OnSettingsComplete, which acts once. From there LoadMenu runs as one routine:
 * it requests the menu, waits, hands over to it, fades and unloads. The dots and the parallax run
 * beside this and do not depend on its progress. FadingEnd is the static flag other code can read
 * to know when the fade is over.
 */
#include "game/core/loading_screen.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/core/runtime.h"
#include "game/core/scene_loader.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/services/shop_manager.h"

namespace Orvik::Loading {

namespace {
engine::StaticReset resetFadingEnd{[] { LoadingScreen::FadingEnd = true; }};
}  // namespace

bool LoadingScreen::FadingEnd = true;

void LoadingScreen::Reflect(engine::Fields& f) {
    f("cam", cam);
    f("xConstraints", xConstraints);
    f("yConstraints", yConstraints);
    f("tweenDuration", tweenDuration);
    f("sensitivity", sensitivity);
    f("xOffset", xOffset);
    f("yOffset", yOffset);
    f("sprites", sprites);
    f("sprites2", sprites2);
    f("backTransform", backTransform);
    f("needLoading", needLoading);
    f("loadingDuration", loadingDuration);
    f("dotsDuration", dotsDuration);
    f("dotsCount", dotsCount);
    f("dotsText", dotsText);
    f("fadeDuration", fadeDuration);
    f("GUI", GUI);
    f("FadingImages", FadingImages);
    f("settingsTimeout", settingsTimeout);
}

void LoadingScreen::Start() {
    if (cam) startRot = cam->transform()->eulerAngles();
    settingsWait_ = Waiters::WaitFor(
        *this, [] { return Orvik::Analytics::AnalyticsAggregator::isSettingsComplit; },
        [this] { OnSettingsComplete(); });
    // If the callback has already run by now, there is nothing left to time out.
    if (!settingsComplete_) StartRoutine(SettingsTimeout());
    // Must precede StartDots, whose tween divides by it.
    dotsPercent = 1.0f / static_cast<float>(dotsCount);
    StartDots();
    FadingEnd = false;
}

engine::Routine LoadingScreen::SettingsTimeout() {
    // Real time: the settings poll itself stalls at a time scale of 0, the way out must not.
    co_await engine::SecondsRealtime(settingsTimeout);
    if (settingsComplete_) co_return;
    engine::Log::Warning(engine::Format(
        "Loading: analytics settings not complete after {0} s, loading without them", settingsTimeout));
    // Stops the poll so that a late answer brings no second callback. The handle is set by now, as
    // this routine starts only after WaitFor has returned.
    settingsWait_->Kill();
    OnSettingsComplete();
}

void LoadingScreen::OnSettingsComplete() {
    if (settingsComplete_) return;
    settingsComplete_ = true;
    // Runs up to its first wait here, so "Menu" is requested before "Loading_start" goes out.
    if (needLoading) StartRoutine(LoadMenu());
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToBoth("Loading_start");
}

engine::Routine LoadingScreen::LoadMenu() {
    engine::Log::Info("Loading: load menu");
    // Additive loading keeps this scene alive, so its picture stays up while the menu comes in.
    SceneLoader::Instance()->GoToScene("Menu", engine::LoadSceneMode::Additive);
    engine::Log::Info(engine::Format("Loading: duration - {0}", loadingDuration));
    while (passedLoadingTime < loadingDuration) {
        engine::Log::Info(engine::Format("Loading: passedloading - {0}", passedLoadingTime));
        // The delta is added before the wait: with frames of 0.5 s and a duration of 3 the loop
        // waits six times.
        passedLoadingTime += static_cast<float>(engine::Time::unscaledDeltaTime());
        co_await engine::NextFrame();
    }
    engine::Log::Info("Loading: load menu");
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Menu"));

    auto* shop = Orvik::Purchasing::ShopManager::Instance();
    shop->canBeInitialized = true;
    shop->Initialize();
    Inventory::Instance()->loadedFromLoadingScene = true;
    // StartSession put the fog on this scene, which was active then; now it goes to the game's.
    if (Runtime* runtime = Runtime::Instance()) runtime->SetRenderSettings();

    for (auto& sprite : sprites2) {
        if (!sprite) continue;
        engine::SpriteRenderer* r = sprite.get();
        // These fades are not awaited; they share fadeDuration with the overlay fade below, which
        // is.
        engine::Tweens::ToAlpha([r] { return r->color(); }, [r](engine::Color c) { r->SetColor(c); }, 0.0f,
                                fadeDuration, r);
    }
    // One tween drives the whole overlay: it starts from the first image's alpha and writes the
    // same value to all of them.
    engine::Tween fade = engine::Tweens::To([this] { return GetFadingAlpha(); },
                                            [this](float a) { SetFadingAlpha(a); }, 0.0f, fadeDuration, this);
    co_await fade.WaitForCompletion();

    FadingEnd = true;
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToBoth("Loading_finish");
    SceneLoader::Instance()->UnloadSceneAsync("Loading");
    // The unload is asynchronous, so the screen is switched off at once instead of staying active
    // until the scene goes.
    gameObject()->SetActive(false);
    co_await engine::NextFrame();
}

void LoadingScreen::StartDots() {
    if (!dotsText) return;
    // Shared by the getter and the setter, which must see the same progress. Each cycle makes a
    // new one at 0, as OnComplete calls StartDots again.
    auto t = std::make_shared<float>(0.0f);
    engine::Tweens::To([t] { return *t; },
                       [this, t](float value) {
                           *t = value;
                           const float cycle = dotsDuration > 0 ? *t / dotsDuration : 1.0f;
                           // With 3 dots over 0.5 s, 0.2 s gives 0.4 / 0.333 = 1.2, so one dot;
                           // 0.3 s gives 1.8, so two; the end gives three.
                           const int n = engine::RoundToInt(cycle / dotsPercent);
                           // A negative count would turn into a huge size_t, hence the floor at 0.
                           text.assign(static_cast<size_t>(n > 0 ? n : 0), '.');
                           if (dotsText) dotsText->SetText(text);
                       },
                       dotsDuration, dotsDuration, this)
        .OnComplete([this] { StartDots(); });
}

void LoadingScreen::SetFadingAlpha(float value) {
    for (auto& image : FadingImages) {
        if (!image) continue;
        engine::Color c = image->color();
        c.a = value;
        image->SetColor(c);
    }
}

float LoadingScreen::GetFadingAlpha() const {
    if (FadingImages.empty() || !FadingImages.front()) return 0;
    return FadingImages.front()->color().a;
}

engine::Quaternion LoadingScreen::GyroToSceneAxes(const engine::Quaternion& q) {
    // As a rotation this equals (w, -x, y, z), but Parallax reads the raw components, so the
    // overall sign matters: x keeps its sign and y flips.
    return engine::Quaternion(-q.w, q.x, -q.y, -q.z);  // glm order: w first
}

void LoadingScreen::Update() {
    if (!backTransform) return;
    Parallax();
}

void LoadingScreen::Parallax() {
    if (!cam) return;
    engine::Transform* camera = cam->transform();
    const auto& gyro = engine::Input::gyro();
    // Without measured acceleration no new move starts, though a running one goes on and the
    // sprites below still turn.
    if (glm::length(gyro.userAcceleration()) > 0) {
        const engine::Quaternion g = GyroToSceneAxes(gyro.attitude());
        // The axes cross over: the attitude's y moves the camera along x, and its x moves it along
        // y.
        const float a = engine::Clamp(g.y * sensitivity, yConstraints.x, yConstraints.y);
        const float b = engine::Clamp(g.x * sensitivity, xConstraints.x, xConstraints.y);
        // Each axis is scaled by the other range's lower bound; a bound of 0 (the default) would
        // give no position at all, so that axis stays where it is.
        engine::Vector3 target = camera->position();
        // With sensitivity 1.5, g.y 0.2, both ranges -0.5 to 0.5 and xOffset 10, a is 0.3 and the
        // target x is 10 * 0.3 / 0.5 = 6.
        if (std::abs(xConstraints.x) > 0) target.x = xOffset * a / std::abs(xConstraints.x);
        if (std::abs(yConstraints.x) > 0) target.y = yOffset * b / std::abs(yConstraints.x);

        // The old move must end first, or two tweens would pull the camera to different targets.
        rotateTween.Kill();
        engine::Ref<LoadingScreen> self = this;
        rotateTween = engine::TransformTweens::Move(camera, target, tweenDuration)
                          .OnUpdate([self, camera] {
                              if (!self || !self->backTransform) return;
                              const engine::Vector3 look =
                                  self->backTransform->position() - camera->position();
                              // A zero vector has no direction to look along.
                              if (glm::length(look) <= 0) return;
                              const engine::Vector3 e = engine::EulerAngles(engine::LookRotation(look));
                              // Pitch and yaw follow the look direction, while roll stays as it
                              // was at Start.
                              camera->SetEulerAngles(engine::Vector3(e.x, e.y, self->startRot.z));
                          })
                          .OnComplete([self] {
                              if (self) self->rotateTween = engine::Tween();
                          });
    }
    for (auto& sprite : sprites) {
        if (!sprite) continue;
        engine::Transform* t = sprite->transform();
        const engine::Vector3 toCamera = camera->position() - t->position();
        if (glm::length(toCamera) <= 0) continue;
        const engine::Vector3 e = t->eulerAngles();
        // Only yaw changes. LookRotation points the forward axis at the camera and the half turn
        // points it away: a yaw of 30 becomes -150.
        t->SetEulerAngles(
            engine::Vector3(e.x, engine::EulerAngles(engine::LookRotation(toCamera)).y - 180.0f, e.z));
    }
}

}  // namespace Orvik::Loading

// The one instantiation behind the header's extern template; without it the singleton's members
// would be missing at link time.
template class Singleton<Orvik::Loading::LoadingScreen>;
