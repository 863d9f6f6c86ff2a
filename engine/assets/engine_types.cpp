/*
 * Fills the registries through which data finds engine code by name: two switching methods, one
 * handler per asset folder, then the types of each engine module through that module's own
 * function. It keeps no state here, so names and folders are usable once it has returned.
 */
#include "engine/assets/engine_types.h"

#include <fstream>
#include <sstream>

#include "engine/animation/animation_types.h"
#include "engine/assets/assets.h"
#include "engine/assets/types.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/game_object.h"
#include "engine/graph/graph_types.h"
#include "engine/i18n/localisation.h"
#include "engine/i18n/localize.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_types.h"
#include "engine/tween/tween_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes() {
    // Data events switch objects and behaviours on and off, as the editor's events did.
    Types::RegisterMethod("SetActive", &GameObject::SetActive);
    Types::RegisterMethod("SetEnabled", &Behaviour::SetEnabled);
    // The handler only validates: the text is read whole, in binary mode so that line endings
    // arrive unchanged, and nothing of it is kept here. Messages call "en.json" the display name
    // of "texts/en.json".
    Assets::RegisterFolder("texts", [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Localisation::Validate(text.str(), Assets::DisplayName("texts/" + file.filename().string()));
    });
    Assets::RegisterFolder("audio", [](const std::filesystem::path& file) { AudioManager::LoadFile(file); });
    RegisterGraphTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterTweenTypes();
    RegisterUITypes();
    Types::Register<Localize>("Localize");
}

}  // namespace engine
