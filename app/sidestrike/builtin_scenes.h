#pragma once

namespace sidestrike {

// Scenes the front end brings itself, built by code:
// - "DesktopCheck": a small known picture (flat-coloured shapes, a half-dissolved quad, UI
//   rectangles, a mask, a group at half alpha, filled images, a text) whose pixels a test checks.
// - "DesktopStress100" and "DesktopStress1000": that many primitive objects turning in front of
//   the camera under a screen full of UI, for frame timings (--stats).
class BuiltinScenes {
public:
    static void Register();
};

}  // namespace sidestrike
