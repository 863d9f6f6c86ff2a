#pragma once

#include "game/ui/ui_manager.h"

namespace Orvik::Polygon {

// The test range's UI manager: the base's per-frame layout work does not run there.
class UIManager : public Orvik::UI::UIManager {
public:
    void Reflect(engine::Fields& f) { Orvik::UI::UIManager::Reflect(f); }

    void LayoutWhenCanvasReady() override {}
};

}  // namespace Orvik::Polygon
