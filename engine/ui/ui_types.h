#pragma once

namespace engine {

// Registers the UI's components with engine::Types by their class names ("Canvas", "Text",
// "Image", ...), so that scenes and templates can place them and reference them
// ("#Canvas/Dots:Text"). Idempotent; called by RegisterEngineTypes. Their settings are not data
// fields yet: code sets them.
void RegisterUITypes();

}  // namespace engine
