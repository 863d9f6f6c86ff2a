#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"

namespace engine {

// The resources folder, assets/resources/: objects loaded by a path without extension.
class Resources {
public:
    // The object at resources/<path> ("Services/[DB]") as Assets::Load gives it: a data asset of
    // type T, or with a component type T that component of the template's root object. Null when
    // there is no such file or its object is not a T; a broken file throws naming it.
    template <class T>
    static T* Load(std::string_view path) {
        return Assets::TryLoad<T>("resources/" + std::string(path));
    }
    // A text resource, resources/<path>.txt, read from the file on every call; nothing when
    // the file is missing.
    static std::optional<std::string> LoadText(std::string_view path);
};

}  // namespace engine
