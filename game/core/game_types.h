#pragma once

// Registers the game's components, data assets and polymorphic records with engine::Types
// (idempotent). The app and the tests call it next to engine::RegisterEngineTypes before loading
// data.
void RegisterGameTypes();
