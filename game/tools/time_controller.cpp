#include "game/tools/time_controller.h"

#include <algorithm>

#include "engine/core/find.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/core/utility/time_manager.h"
#include "game/tools/debug_options.h"

void TimeController::Awake() {
    allowed_ = DebugOptions::CheatsAllowed();
}

void TimeController::Update() {
    if (!allowed_) return;
    const bool a = engine::Input::GetKey(engine::KeyCode::A);
    const bool s = engine::Input::GetKey(engine::KeyCode::S);
    const bool d = engine::Input::GetKey(engine::KeyCode::D);
    if (!a && !s && !d) return;
    if (a) scale_ -= difference;
    if (s) scale_ += difference;
    if (d) scale_ = 1;
    scale_ = std::max(scale_, 0.0f);
    TimeManager::Instance()->SetTimeScale(this, scale_);
    // At once: the game state applies the registry only at its own step.
    engine::Time::SetTimeScale(TimeManager::Instance()->TimeScale());
}

void TimeController::OnDestroy() {
    // Found, never made: at the application's end there may be none.
    if (auto* registry = engine::FindObjectOfType<TimeManager>()) registry->RemoveOwner(this);
}
