/*
 * Awake writes an application-wide setting, which outlives the component itself.
 */
#include "game/core/game_manager.h"

#include "engine/core/application.h"

void GameManager::Awake() {
    engine::Application::targetFrameRate = 60;
}
