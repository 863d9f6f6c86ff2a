#pragma once

#include "engine/core/component.h"

// Marks the main menu's root in the game scene; it has no behaviour of its own.
class MainMenu : public engine::Behaviour {};
