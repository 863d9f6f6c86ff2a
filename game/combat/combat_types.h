#pragma once

// Registers the types of game/combat/ with engine::Types; a new type of the folder goes at the end.
void RegisterCombatTypes();
