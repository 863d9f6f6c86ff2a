#pragma once

#include <functional>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/ui/screen.h"
#include "game/ui/widgets/linear_progress.h"

namespace Orvik::UI {

// The base level (the sum of the item levels) as a number over a bar of the maximum base level.
class WidgetLaboratoryLevelProgressBar : public Screen {
public:
    void Reflect(engine::Fields& f);

    void InitializeScreen() override { screenType = ScreenType::WIDGET_LABORATORY_LEVEL_PROGRESS_BAR; }

    void SetLevel(int level);
    // The bar fills from where it stands; onComplete once it is full there.
    void SetLevelAnimated(int level, std::function<void()> onComplete);

    engine::Ref<engine::Text> _levelNum;
    engine::Ref<LinearProgress> _progress;

private:
    // level / the table's maximum base level, which loading keeps above 0.
    static float Fraction(int level);
};

}  // namespace Orvik::UI
