#include "engine/core/component_index.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/core.h"

namespace engine::detail {

namespace {

struct Lists {
    // Keyed by the type_info's address: a type seen through two of them merely gets two lists.
    std::unordered_map<const std::type_info*, int> numbers;
    std::vector<std::vector<Component*>> byType;
};

Lists& TheLists() {
    // Never freed: components may outlive every other static.
    static Lists* lists = new Lists;
    return *lists;
}

}  // namespace

void ComponentIndex::Add(Component& c) {
    if (c.indexType_ >= 0) return;
    Lists& lists = TheLists();
    const std::type_info* type = &typeid(c);
    auto [it, fresh] = lists.numbers.emplace(type, static_cast<int>(lists.byType.size()));
    if (fresh) lists.byType.emplace_back();
    auto& list = lists.byType[static_cast<size_t>(it->second)];
    c.indexType_ = it->second;
    c.indexSlot_ = static_cast<int>(list.size());
    list.push_back(&c);
}

void ComponentIndex::Remove(Component& c) {
    if (c.indexType_ < 0) return;
    auto& list = TheLists().byType[static_cast<size_t>(c.indexType_)];
    const auto slot = static_cast<size_t>(c.indexSlot_);
    Component* last = list.back();
    list[slot] = last;
    last->indexSlot_ = static_cast<int>(slot);
    list.pop_back();
    c.indexType_ = c.indexSlot_ = -1;
}

size_t ComponentIndex::TypeCount() {
    return TheLists().byType.size();
}

const std::vector<Component*>& ComponentIndex::OfType(size_t number) {
    return TheLists().byType[number];
}

void ComponentIndex::KeepInSceneOrder(std::vector<Component*>& found, bool includeUnloading, bool firstOnly) {
    Core& core = Core::Get();
    // A component's place in the walk, read from the root down: scene, root, one plus each
    // child's place among its siblings, then 0 and the component's place on its object (an
    // object's own components come before its children's). Worked out only when more than one
    // is kept (a lookup of a single object finds one), after one pass over the scenes' roots
    // has told which roots are loaded and where.
    struct Placed {
        std::vector<uint32_t> place;
        const GameObject* root;
        Component* component;
        uint32_t scene = 0, index = 0;  // of the root
    };
    std::vector<Placed> placed;
    placed.reserve(found.size());
    std::vector<const GameObject*> roots;
    for (Component* c : found) {
        if (c->removing_) continue;
        GameObject* go = c->gameObject_;
        if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
        // The walk goes down only through objects active in the hierarchy.
        bool reached = true;
        const GameObject* node = go;
        for (const GameObject* parent = node->ParentObject(); parent; parent = node->ParentObject()) {
            if (!parent->activeInHierarchy()) {
                reached = false;
                break;
            }
            node = parent;
        }
        if (!reached) continue;
        roots.push_back(node);
        placed.push_back({{}, node, c});
    }
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    // Scene and root numbers of the roots that hold something found; a root in no loaded scene
    // (or in one being unloaded, unless asked) keeps none and what it holds is dropped.
    struct RootPlace {
        uint32_t scene = 0, index = 0;
        bool loaded = false;
    };
    std::vector<RootPlace> rootPlaces(roots.size());
    if (!roots.empty()) {
        uint32_t s = 0;
        for (auto& scene : core.scenes) {
            if (includeUnloading || !scene->unloading)
                for (uint32_t i = 0; i < scene->roots.size(); ++i) {
                    const GameObject* root = scene->roots[i].get();
                    auto it = std::lower_bound(roots.begin(), roots.end(), root);
                    if (it != roots.end() && *it == root)
                        rootPlaces[static_cast<size_t>(it - roots.begin())] = {s, i, true};
                }
            ++s;
        }
    }
    size_t kept = 0;
    for (Placed& p : placed) {
        const auto at = std::lower_bound(roots.begin(), roots.end(), p.root) - roots.begin();
        const RootPlace& root = rootPlaces[static_cast<size_t>(at)];
        if (!root.loaded) continue;
        p.scene = root.scene;
        p.index = root.index;
        if (&placed[kept] != &p) placed[kept] = std::move(p);
        ++kept;
    }
    placed.resize(kept);
    if (placed.size() > 1) {
        for (Placed& p : placed) {
            const GameObject* go = p.component->gameObject_;
            const auto& components = go->components();
            for (uint32_t i = 0; i < components.size(); ++i)
                if (components[i].get() == p.component) {
                    p.place.push_back(i);
                    break;
                }
            p.place.push_back(0);
            for (const GameObject* node = go; node != p.root;) {
                const GameObject* parent = node->ParentObject();
                const size_t count = parent->ChildCount();
                uint32_t index = 0;
                while (index < count && parent->Child(index) != node) ++index;
                p.place.push_back(index + 1);
                node = parent;
            }
            p.place.push_back(p.index);
            p.place.push_back(p.scene);
            std::reverse(p.place.begin(), p.place.end());
        }
        const auto before = [](const Placed& a, const Placed& b) { return a.place < b.place; };
        if (firstOnly) {
            auto first = std::min_element(placed.begin(), placed.end(), before);
            if (first != placed.begin()) placed.front() = std::move(*first);
            placed.resize(1);
        } else {
            std::sort(placed.begin(), placed.end(), before);
        }
    }
    found.clear();
    for (const Placed& p : placed) found.push_back(p.component);
}

}  // namespace engine::detail
