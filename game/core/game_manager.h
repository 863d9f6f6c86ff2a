#pragma once

#include "engine/core/component.h"

// Wherever a scene places one, the game runs at 60 frames a second.
class GameManager : public engine::Behaviour {
public:
    void Awake() override;
};
