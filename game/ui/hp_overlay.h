#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/data/world_ui_key.h"

namespace Orvik::UI {

// The HUD layer of bars and counters that float over world points: one template per kind, and
// the elements made from them.
class HPOverlay : public engine::Behaviour {
public:
    struct Template {
        WorldUIKey key = WorldUIKey::None;
        engine::Ref<engine::GameObject> prefab;
        void Reflect(engine::Fields& f) {
            f("key", key);
            f("prefab", prefab);
        }
    };

    void Reflect(engine::Fields& f) { f("templates", templates); }

    // A copy of the key's template under the overlay, registered; null when no template is
    // registered for the key or it has no T.
    template <class T>
    T* Add(WorldUIKey key) {
        for (const auto& entry : templates) {
            if (entry.key != key || !entry.prefab) continue;
            auto* copy = engine::Instantiate(entry.prefab.get(), transform());
            T* element = copy->GetComponent<T>();
            if (!element) {
                engine::Destroy(copy);
                return nullptr;
            }
            elements.push_back(element);
            return element;
        }
        return nullptr;
    }
    // Unregisters the element and destroys its object.
    template <class T>
    void Remove(T* panel) {
        if (!panel) return;
        std::erase_if(elements,
                      [&](const engine::Ref<engine::Behaviour>& e) { return !e || e.get() == panel; });
        engine::Destroy(panel->gameObject());
    }

    std::vector<Template> templates;
    std::vector<engine::Ref<engine::Behaviour>> elements;
};

}  // namespace Orvik::UI
