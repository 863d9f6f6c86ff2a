#include "game/ui/tap_count.h"

#include "engine/core/application.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"

void TapCount::Awake() {
    gameObject()->SetActive(engine::Application::isDevelopmentBuild);
}

void TapCount::Update() {
    engine::Text* label = _label.get();
    if (!label) return;
    // Until a level's hero can be reached (it comes with the hero) there is no rate to show.
    const float rate = 0;
    label->SetText(engine::Format("Tap Count {0}", rate));
}
