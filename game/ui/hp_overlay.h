#pragma once

#include <algorithm>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/data/world_ui_key.h"
#include "game/ui/i_world_ui.h"
#include "game/ui/screen.h"

namespace engine {
class Camera;
}

namespace Orvik::UI {

// The HUD layer of bars and counters that float over world points: one template per kind, and
// the elements made from them, stepped in list order after the frame's updates whether shown or
// hidden.
class HPOverlay : public Screen {
public:
    struct Container {
        WorldUIKey _key = WorldUIKey::None;
        engine::Ref<engine::GameObject> _prefab;
        // A container without a template, or whose template carries no world element, is refused.
        void Reflect(engine::Fields& f);
    };

    void Reflect(engine::Fields& f) {
        Screen::Reflect(f);
        f("_containers", _containers);
    }

    ScreenType GetScreenType() const override { return ScreenType::WIDGET_HP_OVERLAY; }
    void LateUpdate() override;

    // A copy of the first container's template for the key under the overlay, registered; null
    // when no container holds the key, its template is empty or has no T.
    template <class T>
    T* Add(WorldUIKey key) {
        for (const auto& entry : _containers)
            if (entry._key == key)
                return entry._prefab ? Add<T>(entry._prefab->template GetComponent<T>()) : nullptr;
        return nullptr;
    }
    // A copy of the given element's object under the overlay, registered.
    template <class T>
    T* Add(T* elementTemplate) {
        if (!elementTemplate) return nullptr;
        auto* copy = engine::Instantiate(elementTemplate->gameObject(), transform());
        T* element = copy->template GetComponent<T>();
        if (auto* world = dynamic_cast<IWorldUI*>(element)) _elements.push_back(world);
        return element;
    }
    // Unregisters the element and destroys its object.
    template <class T>
    void Remove(T* element) {
        if (!element) return;
        auto* world = dynamic_cast<IWorldUI*>(element);
        std::erase_if(_elements, [&](const engine::Ref<IWorldUI>& e) { return !e || e.get() == world; });
        engine::Destroy(element->gameObject());
    }

    // The canvas at the top of the overlay's tree; null until the overlay sits under one.
    engine::Canvas* RootCanvas();
    // Where a world point shows in the overlay's rectangle (its pivot at the origin); false when
    // there is no camera or the point cannot be placed.
    bool LocalPoint(engine::Camera* camera, engine::Vector3 world, engine::Vector2& local);

    std::vector<Container> _containers;
    std::vector<engine::Ref<IWorldUI>> _elements;

private:
    engine::Ref<engine::Canvas> rootCanvas_;
};

}  // namespace Orvik::UI
