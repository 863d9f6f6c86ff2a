/*
 * Shows the base level as a number and as a share of the table's maximum, either at once or with
 * the bar filling gradually.
 */
#include "game/meta/herobase/widget_laboratory_level_progress_bar.h"

#include <string>
#include <utility>

#include "game/data/db.h"

namespace Orvik::UI {

void WidgetLaboratoryLevelProgressBar::Reflect(engine::Fields& f) {
    Screen::Reflect(f);
    f("_levelNum", _levelNum);
    f("_progress", _progress);
}

float WidgetLaboratoryLevelProgressBar::Fraction(int level) {
    const int maximum = Orvik::Data::DB::Instance()->laboratory()->GetMaxLaboratoryLevel();
    // The casts keep the division fractional: level 3 of 12 gives 0.25, where whole numbers would
    // give 0.
    return maximum > 0 ? static_cast<float>(level) / static_cast<float>(maximum) : 0;
}

void WidgetLaboratoryLevelProgressBar::SetLevel(int level) {
    if (engine::Text* text = _levelNum.get()) text->SetText(std::to_string(level));
    if (LinearProgress* bar = _progress.get()) bar->SetProgress(Fraction(level));
}

void WidgetLaboratoryLevelProgressBar::SetLevelAnimated(int level, std::function<void()> onComplete) {
    // The number jumps to the new level at once; only the bar takes time.
    if (engine::Text* text = _levelNum.get()) text->SetText(std::to_string(level));
    LinearProgress* bar = _progress.get();
    if (!bar) {
        // With no bar to fill, the callback still runs, so a caller waiting on it can go on.
        if (onComplete) onComplete();
        return;
    }
    bar->FillProgress(bar->GetProgress(), Fraction(level), [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

}  // namespace Orvik::UI
