/*
 * Turns the environment text resource into an enum value and that value into a profile from the
 * map, throwing when the text or the map has no match.
 */
#include "game/services/environment_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/scene_manager.h"
#include "game/services/environment_profile.h"

namespace Orvik {

void EnvironmentManager::Reflect(engine::Fields& f) {
    f("profiles", profiles);
}

void EnvironmentManager::Setup() {
    engine::DontDestroyOnLoad(gameObject());
}

EnvironmentManager::EnvironmentName EnvironmentManager::currentProfile() {
    const auto text = engine::Resources::LoadText(CurrentProfileResource);
    // Only an absent resource falls back to production; a present but empty one goes on to the
    // name lookup.
    if (!text) return EnvironmentName::GENERAL_PRODUCTION;
    // The build writes the name as a line of its own.
    std::string name = *text;
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (auto value = engine::EnumFromName<EnvironmentName>(name)) return *value;
    throw engine::Exception(
        engine::Format("resources/{0}.txt: \"{1}\" names no environment", CurrentProfileResource, name));
}

EnvironmentProfile* EnvironmentManager::GetCurrentProfile() const {
    const EnvironmentName current = currentProfile();
    if (current == EnvironmentName::NONE) return nullptr;
    auto found = profiles.find(current);
    // A key whose reference is unset counts as missing, so null is returned for NONE alone.
    if (found == profiles.end() || !found->second)
        throw engine::Exception(
            engine::Format("resources/{0}.json: no profile for {1}", ResourcePath(), current));
    return found->second.get();
}

}  // namespace Orvik

// The header's extern declaration suppresses implicit instantiation elsewhere, so without this
// definition those units would fail to link.
template class Orvik::ResourcesSingleton<Orvik::EnvironmentManager>;
