#include "engine/assets/instantiate.h"

#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/types.h"
#include "engine/core/core.h"
#include "engine/core/transform.h"

namespace engine::detail {

namespace {

struct ComponentPair {
    const Component* original;
    Component* copy;
    const Family<Component>::Entry* entry;
};

// `made` receives the copy's root as soon as it exists, so that a failure can remove it.
GameObject* CloneNode(const GameObject& original, Transform* parent, bool root, CopyContext& ctx,
                      std::vector<ComponentPair>& pairs, GameObject*& made) {
    GameObject* go = GameObject::Create(root ? original.name() + "(Clone)" : original.name(), parent);
    if (root) made = go;
    if (original.tag() != "Untagged") go->SetTag(original.tag());
    go->SetLayer(original.layer());
    // A template's root stays inactive in the database; its copies take the template's flag.
    const bool active =
        root ? Assets::TemplateActive(original).value_or(original.activeSelf()) : original.activeSelf();
    if (!active) go->SetActive(false);
    const Transform& from = *original.transform();
    Transform& to = *go->transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    ctx.Add(&original, go);
    ctx.Add(&from, &to);
    auto& family = Family<Component>::Get();
    for (auto& c : original.components()) {
        if (c.get() == &from) continue;
        const auto& entry = family.Of(*c);
        if (!entry.make) throw Exception("cannot copy " + entry.name + ": it has no default constructor");
        std::unique_ptr<Component> copy(Family<Component>::Create(entry));
        // Only a behaviour can be off, and the copy has the original's class.
        if (!c->BehaviourEnabled()) static_cast<Behaviour*>(copy.get())->SetEnabled(false);
        Component* raw = go->AddComponent(std::move(copy));
        ctx.Add(c.get(), raw);
        pairs.push_back({c.get(), raw, &entry});
    }
    // A parent inside the original puts the copy's root into the tree being copied: it is
    // appended there and must not be copied again, or the copy never ends.
    for (size_t i = 0; i < original.ChildCount(); ++i)
        if (original.Child(i) != made) CloneNode(*original.Child(i), &to, false, ctx, pairs, made);
    return go;
}

}  // namespace

GameObject* CloneObject(const GameObject& original, const Placement& placement, CopyContext* map) {
    CopyContext local;
    CopyContext& ctx = map ? *map : local;
    std::vector<ComponentPair> pairs;
    // Everything exists before the first Awake: the scope wakes the copy as it closes.
    BuildScope scope;
    GameObject* root = nullptr;
    try {
        root = CloneNode(original, placement.parent, true, ctx, pairs, root);
        for (auto& p : pairs)
            CopyRecord(Family<Component>::Derived(*p.entry, p.copy),
                       Family<Component>::Derived(*p.entry, p.original), p.entry->size, p.entry->reflect,
                       ctx);
    } catch (...) {
        // A half-made copy never wakes.
        if (root) DestroyImmediate(root);
        throw;
    }
    Transform& t = *root->transform();
    if (placement.hasPose) {
        t.SetPositionAndRotation(placement.position, placement.rotation);
    } else if (placement.parent ? placement.worldPositionStays : original.transform()->parent() != nullptr) {
        t.SetPositionAndRotation(original.transform()->position(), original.transform()->rotation());
    }
    return root;
}

std::unique_ptr<DataAsset> CloneAsset(const DataAsset& asset) {
    const auto& entry = Family<DataAsset>::Get().Of(asset);
    if (!entry.make) throw Exception("cannot copy " + entry.name + ": it has no default constructor");
    std::unique_ptr<DataAsset> copy(Family<DataAsset>::Create(entry));
    copy->SetName(asset.name() + "(Clone)");
    CopyContext ctx;
    // References to the asset itself (its events' "#" listeners) follow the copy.
    ctx.Add(&asset, copy.get());
    CopyRecord(Family<DataAsset>::Derived(entry, copy.get()), Family<DataAsset>::Derived(entry, &asset),
               entry.size, entry.reflect, ctx);
    return copy;
}

void FailNullOriginal() {
    throw Exception("Instantiate: the object to copy is missing or destroyed");
}

}  // namespace engine::detail
