#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Scenes as data: assets/scenes/<name>.json is
//   {"type": "Scene", "objects": [
//       {"name": "Camera", "components": [...]},                  an object template, inline
//       {"template": "@templates/hero", "name": "Hero", "active": true, "tag": "Player",
//        "layer": 8, "components": [{"type": "Transform", "localPosition": [0, 0, 5]},
//                                   {"type": "Hero", "speed": 3}]}   a template's copy
//   ]}
// A copy keeps the template's name unless the entry gives one; its "components" entries override
// fields of the copy's root components (matched by type), they add nothing. "#Root/Child:Type"
// references in a scene start at one of its root objects, by name, and resolve once every object
// of the file exists.
class SceneFiles {
public:
    // Makes SceneManager find scenes by name under assets/scenes/, for the running Application.
    static void Use();
    static bool Exists(const std::string& name);
    // Builds a scene file's objects ("scenes/Menu") as roots of the scene being built (or of the
    // active scene), before any of them wakes; returns them.
    static std::vector<GameObject*> Build(std::string_view path);
    // Builds the file's objects dormant and removes them again: finds every fault of the file.
    static void Check(std::string_view path);
};

}  // namespace engine
