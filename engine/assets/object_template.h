#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/field_context.h"
#include "engine/assets/json_view.h"
#include "engine/assets/json_writer.h"

namespace engine {

class GameObject;
class Object;

// Object templates as data:
//   {"type": "GameObject", "name": "Bandit", "tag": "Enemy", "layer": 8 (or "Character"),
//    "active": true,
//    "components": [{"type": "Transform", "localPosition": [0, 1, 0]},
//                   {"type": "Enemy", "enabled": true, ...fields of Enemy}],
//    "children": [{"name": "Body", ...}]}
// Every member but "name" may be left out ("type" is needed only at the top of a file). A
// Transform entry sets the object's local placement; "enabled" applies to behaviours. "#..."
// references resolve after the whole tree is built.
class ObjectTemplate {
public:
    // Fills `object` from a template value: name, tag, layer, components, and children made
    // under it. With `active` non-null the "active" member lands there instead of on the object
    // (a template's dormant root stays inactive).
    static void Fill(GameObject& object, JsonView value, ReadContext& ctx, bool* active = nullptr);
    // Reads "components" entries into the object's existing components, matched by type (the
    // first of that type): a scene's overrides of a template instance.
    static void Patch(GameObject& object, JsonView components, ReadContext& ctx);

    // The template text of an object tree; "#" references inside it are written relative to it.
    static std::string Write(const GameObject& root);
    static void Write(JsonWriter& w, const GameObject& root);
};

// "#Body/Head[:Type]" relative to a template's root ("#" and "#:Type" name the root itself).
class TemplateScope : public ReferenceScope {
public:
    explicit TemplateScope(GameObject& root) : root_(root) {}
    Object* Resolve(std::string_view path, std::string_view type) override;

private:
    GameObject& root_;
};

// "#Root/Child[:Type]" where Root names one of a scene's root objects.
class SceneScope : public ReferenceScope {
public:
    std::vector<GameObject*> roots;
    Object* Resolve(std::string_view path, std::string_view type) override;
};

namespace detail {
// The component of `object` whose type is `type` (registered name, class name or a registered
// base), or the object itself when `type` is empty; throws with a reason.
Object* ResolveOn(GameObject& object, std::string_view path, std::string_view type);
}  // namespace detail

}  // namespace engine
