#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A handle to a loaded (or once loaded) scene; invalid once the scene is unloaded.
struct Scene {
    int handle = 0;

    bool IsValid() const;
    bool isLoaded() const { return IsValid(); }
    std::string name() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t rootCount() const;
    bool operator==(const Scene& o) const { return handle == o.handle; }
    bool operator!=(const Scene& o) const { return handle != o.handle; }
};

}  // namespace engine
