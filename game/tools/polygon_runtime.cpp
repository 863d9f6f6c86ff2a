/*
 * Resets the time manager and the colours on the first StartSession call; started_ makes later
 * calls return at once.
 */
#include "game/tools/polygon_runtime.h"

#include "engine/math/animation_curve.h"
#include "game/core/utility/time_manager.h"

namespace Orvik::Polygon {

void Runtime::StartSession() {
    if (started_) return;
    started_ = true;
    TimeManager::Instance()->Reset();
    RestoreColors(-1, engine::AnimationCurve());
}

}  // namespace Orvik::Polygon
