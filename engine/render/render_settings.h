#pragma once

#include "engine/core/scene.h"
#include "engine/math/color.h"

namespace engine {

enum class FogMode : int { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// One scene's lighting and fog.
struct SceneRenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
};

// The active scene's settings: each read and write goes to the scene active at the call. A scene
// starts with the defaults above.
class RenderSettings {
public:
    static bool fog() { return Active().fog; }
    static void SetFog(bool on) { Active().fog = on; }
    static FogMode fogMode() { return Active().fogMode; }
    static void SetFogMode(FogMode mode) { Active().fogMode = mode; }
    static Color fogColor() { return Active().fogColor; }
    static void SetFogColor(const Color& c) { Active().fogColor = c; }
    static float fogStartDistance() { return Active().fogStartDistance; }
    static void SetFogStartDistance(float d) { Active().fogStartDistance = d; }
    static float fogEndDistance() { return Active().fogEndDistance; }
    static void SetFogEndDistance(float d) { Active().fogEndDistance = d; }
    static float fogDensity() { return Active().fogDensity; }
    static void SetFogDensity(float d) { Active().fogDensity = d; }
    static Color ambientLight() { return Active().ambientLight; }
    static void SetAmbientLight(const Color& c) { Active().ambientLight = c; }

    // A given scene's settings (scene data fills them; the front end draws the active one's).
    static SceneRenderSettings& Of(Scene scene);
    static SceneRenderSettings& Active();
};

}  // namespace engine
