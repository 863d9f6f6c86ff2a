#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/utility/singleton.h"
#include "game/core/utility/waiters.h"

namespace Orvik::Loading {

// The "Loading" scene's screen: it waits for the analytics settings, loads "Menu" behind itself,
// keeps showing an animated picture for a minimum of unscaled time, then makes "Menu" active,
// fades out and unloads its own scene. Not kept across loads.
class LoadingScreen : public Singleton<LoadingScreen> {
public:
    void Reflect(engine::Fields& f);

    // The parallax's camera, which the gyroscope moves.
    engine::Ref<engine::Camera> cam;
    // Clamp ranges (min, max) of the scaled attitude's x and y.
    engine::Vector2 xConstraints{0, 0};
    engine::Vector2 yConstraints{0, 0};
    float tweenDuration = 0.6f;  // seconds of each camera move
    float sensitivity = 1.5f;
    float xOffset = 10;  // camera travel at full deflection
    float yOffset = 10;
    // Picture parts turned every frame to face the camera.
    std::vector<engine::Ref<engine::GameObject>> sprites;
    // Picture parts faded out at the end.
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites2;
    // What the camera looks at; without it the per-frame parallax does nothing.
    engine::Ref<engine::Transform> backTransform;
    // False: the screen only animates and never loads "Menu".
    bool needLoading = true;
    float loadingDuration = 3;  // minimum seconds, unscaled, from the start of loading
    float dotsDuration = 0.5f;  // seconds of one cycle of the dots
    int dotsCount = 3;
    engine::Ref<engine::Text> dotsText;
    float fadeDuration = 0.3f;
    engine::Ref<engine::GameObject> GUI;
    // Overlay images faded out at the end.
    std::vector<engine::Ref<engine::Image>> FadingImages;
    // Unscaled seconds after which the screen stops waiting for analytics settings that never
    // complete (an SDK that never answers) and goes on as if they had.
    float settingsTimeout = 10;

    float passedLoadingTime = 0;  // unscaled seconds waited so far
    float dotsPercent = 0;        // 1 / dotsCount
    engine::Tween rotateTween;    // the running camera move
    engine::Vector3 startRot{0, 0, 0};
    std::string text;  // the dots being shown

    // False from a loading screen's start until its fade has finished: the hero's spawn waits for
    // it. A reload of "Menu" leaves it true.
    static bool FadingEnd;

    void SetFadingAlpha(float value);
    // The first overlay image's alpha; 0 without images.
    float GetFadingAlpha() const;
    // The gyroscope's attitude in the scene's axes.
    static engine::Quaternion GyroToSceneAxes(const engine::Quaternion& q);

    void StartDots();
    engine::Routine LoadMenu();

    void Setup() override {}
    void Start() override;
    void Update() override;

private:
    void OnSettingsComplete();
    engine::Routine SettingsTimeout();
    void Parallax();

    std::shared_ptr<Waiters::Waiter> settingsWait_;
    bool settingsComplete_ = false;
};

}  // namespace Orvik::Loading

// Compiled once, in loading_screen.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::Loading::LoadingScreen>;
