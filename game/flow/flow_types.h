#pragma once

// Registers the types of game/flow/ with engine::Types; a new type of the folder goes at the end.
void RegisterFlowTypes();
