#pragma once

#include "game/core/singleton.h"

// The tutorial overlay through which every tutorial prompt is drawn. So far only the call the UI
// manager makes on every composition switch; the finger, the blackout and the tool tip come with
// the tutorial.
class FTUEUtility : public Singleton<FTUEUtility> {
public:
    void Setup() override {}

    // Fades the tool tip out; harmless when none shows (and none can show yet).
    void HideToolTip() {}
};
