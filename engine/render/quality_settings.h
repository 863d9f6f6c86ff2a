#pragma once

namespace engine {

enum class ShadowQuality : int { Disable = 0, HardOnly = 1, All = 2 };

// The project's quality level as the running game changed it. Resets between tests.
class QualitySettings {
public:
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality quality);
};

}  // namespace engine
