#pragma once

// Registers the types of game/meta/ with engine::Types; a new type of the folder goes at the end.
void RegisterMetaTypes();
