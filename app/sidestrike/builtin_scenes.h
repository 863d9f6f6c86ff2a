#pragma once

namespace sidestrike {

// Scenes the front end brings itself, built by code:
// - "DesktopCheck": a small known picture (flat-coloured shapes, a lit sphere, a half-dissolved
//   quad, a shape in the fog, UI rectangles, a mask, a group at half alpha, filled images, a text,
//   a second camera's render texture on a raw image) whose pixels a test checks. It logs every
//   touch that begins, so runs show their taps arrive.
// - "DesktopStress100" and "DesktopStress1000": that many primitive objects turning in front of
//   the camera under a screen full of UI, for frame timings (--stats).
class BuiltinScenes {
public:
    static void Register();
};

}  // namespace sidestrike
