#pragma once

#include <map>
#include <string>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "game/core/utility/resources_singleton.h"

namespace Orvik {

class EnvironmentProfile;

// The environments one code base is built for, and their profiles. Which one the running build
// belongs to is the one line of the text resource "CurrentEnvironmentProfile".
class EnvironmentManager : public ResourcesSingleton<EnvironmentManager> {
public:
    enum class EnvironmentName : int {
        GENERAL_PRODUCTION = 0,
        CHINESE_PRODUCTION = 10,
        GENERAL_DEBUG = 20,
        CHINESE_DEBUG = 30,
        NONE = 1000
    };
    ENGINE_ENUM_NAMES_FRIEND(EnvironmentName, GENERAL_PRODUCTION, CHINESE_PRODUCTION, GENERAL_DEBUG,
                             CHINESE_DEBUG, NONE)

    static constexpr const char* CurrentProfileResource = "CurrentEnvironmentProfile";

    void Reflect(engine::Fields& f);

    std::map<EnvironmentName, engine::Ref<EnvironmentProfile>> profiles;

    void Setup() override;

    // Read from the resource on every call; GENERAL_PRODUCTION when there is none. Throws
    // engine::Exception naming the file and the text when the line names no environment.
    static EnvironmentName currentProfile();
    // The current environment's profile; none for NONE. Throws engine::Exception naming the
    // manager's file and the environment when it has no profile.
    EnvironmentProfile* GetCurrentProfile() const;
    // Build-time only: nothing to do in the running game.
    void ClearEnvironmentDefines() {}
};

}  // namespace Orvik

// Compiled once, in environment_manager.cpp, not again in every unit that asks for the service.
extern template class Orvik::ResourcesSingleton<Orvik::EnvironmentManager>;
