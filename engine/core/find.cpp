#include "engine/core/find.h"

#include "engine/core/core.h"

namespace engine::detail {

void VisitActiveObjects(const std::function<bool(GameObject&)>& visit) {
    auto& core = Core::Get();
    // Roots by reference: a visitor may make objects, which would move the root lists.
    std::vector<Ref<GameObject>> roots;
    for (auto& scene : core.scenes) {
        if (scene->unloading) continue;
        for (auto& root : scene->roots) roots.emplace_back(root.get());
    }
    for (auto& ref : roots) {
        GameObject* root = ref.get();
        if (!root) continue;
        bool goOn = root->VisitTree(false, [&](const GameObject& go) {
            if (!go.IsAlive()) return true;
            return visit(const_cast<GameObject&>(go));
        });
        if (!goOn) return;
    }
}

}  // namespace engine::detail
