/*
 * Turns a scene's JSON into live root objects and hands that ability to SceneManager. Build opens
 * the scopes, BuildInto checks the document and walks its entries, and an entry becomes a root
 * through BuildInstance when it has a "template" member, else through ObjectTemplate::Fill. The
 * roots gathered in the SceneScope serve twice: "#Root/Child" references are looked up among them,
 * and Build destroys them when a step throws. A root therefore has to be recorded before anything
 * that can fail is done to it.
 */
#include "engine/assets/scene_files.h"

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/object_template.h"
#include "engine/core/core.h"
#include "engine/core/scene_manager.h"
#include "engine/core/tags.h"

namespace engine {

namespace {

constexpr std::string_view kInstanceKeys[] = {"template", "name", "tag", "layer", "active", "components"};

void BuildInstance(JsonView entry, ReadContext& ctx, SceneScope& scope) {
    // Runs before anything is instantiated, so a misspelt member is reported without a copy having
    // been made.
    if (ctx.strict)
        entry.ForEachMember([&](const std::string& key, JsonView) {
            for (auto k : kInstanceKeys)
                if (k == key) return true;
            ReadContext::Step step(ctx, key);
            ctx.Fail("unknown member of a template's copy (template, name, tag, layer, active, components)");
        });
    // Dereferenced unchecked: the caller must have found "template" in the entry, as BuildInto
    // does.
    JsonView source = *entry.Find("template");
    GameObject* prefab = nullptr;
    {
        ReadContext::Step step(ctx, "template");
        // The order matters: the first character is looked at only once the value is known to be a
        // non-empty string. "@templates/hero" then loads as "templates/hero".
        if (!source.IsString() || source.GetString().empty() || source.GetString()[0] != '@')
            ctx.Expected("a template reference \"@path\"", source);
        Object* o = detail::LoadAssetReference(std::string_view(source.GetString()).substr(1), ctx);
        prefab = dynamic_cast<GameObject*>(o);
        if (!prefab) ctx.Fail("\"" + source.GetString() + "\" is a data asset, not an object template");
    }
    GameObject* go = Instantiate(prefab);
    // Recorded before the overrides are read, so that a bad one still leaves the copy where Build
    // can destroy it.
    scope.roots.push_back(go);
    go->SetName(prefab->name());
    if (auto name = entry.Find("name")) {
        ReadContext::Step step(ctx, "name");
        std::string text;
        detail::Codec<std::string>::Read(*name, text, ctx);
        go->SetName(text);
    }
    if (auto tag = entry.Find("tag")) {
        ReadContext::Step step(ctx, "tag");
        std::string text;
        detail::Codec<std::string>::Read(*tag, text, ctx);
        // SetTag knows nothing of the file, so its exception is raised again through the context,
        // inside the "tag" step.
        try {
            go->SetTag(text);
        } catch (const Exception& e) {
            ctx.Fail(e.what());
        }
    }
    if (auto layer = entry.Find("layer")) {
        ReadContext::Step step(ctx, "layer");
        // A name and a number meet in the one range test below: 8 is read over the -1 and passes,
        // while 32 or a name that maps to a negative value fails.
        int value = layer->IsString() ? LayerMask::NameToLayer(layer->GetString()) : -1;
        if (!layer->IsString()) detail::Codec<int>::Read(*layer, value, ctx);
        if (value < 0 || value > 31) ctx.Expected("a layer number or name", *layer);
        go->SetLayer(value);
    }
    if (auto active = entry.Find("active")) {
        ReadContext::Step step(ctx, "active");
        bool on = true;
        detail::Codec<bool>::Read(*active, on, ctx);
        go->SetActive(on);
    }
    if (auto components = entry.Find("components")) {
        ReadContext::Step step(ctx, "components");
        ObjectTemplate::Patch(*go, *components, ctx);
    }
}

}  // namespace

void SceneFiles::Use() {
    SceneManager::SetSource(
        [](const std::string& name, Scene) {
            if (!Exists(name)) return false;
            Build("scenes/" + name);
            return true;
        },
        [](const std::string& name) { return Exists(name); });
}

bool SceneFiles::Exists(const std::string& name) {
    return Assets::Exists("scenes/" + name);
}

namespace {

void BuildInto(std::string_view path, SceneScope& scope) {
    const std::string display = Assets::DisplayName(std::string(path) + ".json");
    const JsonDocument& doc = Assets::Document(path);
    JsonView root = doc.root();
    ReadContext ctx(display);
    if (!root.IsObject()) ctx.Expected("an object (a scene)", root);
    // Unlike the check in BuildInstance, this one does not depend on ctx.strict.
    root.ForEachMember([&](const std::string& key, JsonView) {
        if (key == "type" || key == "objects") return true;
        ReadContext::Step step(ctx, key);
        ctx.Fail("unknown member of a scene (type, objects)");
    });
    auto type = root.Find("type");
    if (!type || !type->IsString() || type->GetString() != "Scene") {
        ReadContext::Step step(ctx, "type");
        ctx.Fail("a scene file says \"type\": \"Scene\"");
    }
    // The context keeps only a pointer, so the scope has to outlive RunDeferred; it belongs to
    // Build.
    ctx.scope = &scope;
    if (auto objects = root.Find("objects")) {
        ReadContext::Step step(ctx, "objects");
        if (!objects->IsArray()) ctx.Expected("a list of objects", *objects);
        for (size_t i = 0; i < objects->size(); ++i) {
            ReadContext::Step at(ctx, i);
            JsonView entry = (*objects)[i];
            if (!entry.IsObject()) ctx.Expected("an object", entry);
            if (entry.Find("template")) {
                BuildInstance(entry, ctx, scope);
            } else {
                GameObject* go = GameObject::Create("GameObject");
                scope.roots.push_back(go);
                ObjectTemplate::Fill(*go, entry, ctx);
            }
        }
    }
    // Waits until the loop is done, so that the first entry may refer to a root made by the last.
    // A reference that throws here still ends in Build's cleanup.
    ctx.RunDeferred();
}

}  // namespace

std::vector<GameObject*> SceneFiles::Build(std::string_view path) {
    SceneScope scope;
    // Declared outside the try, so it is still open while the catch block runs; inside, unwinding
    // would close it first.
    detail::BuildScope build;
    try {
        BuildInto(path, scope);
    } catch (...) {
        // Nothing of a broken scene wakes: what was built goes before the scope would wake it.
        for (GameObject* go : scope.roots) DestroyImmediate(go);
        throw;
    }
    return scope.roots;
}

void SceneFiles::Check(std::string_view path) {
    // The outer scope keeps the objects dormant until they are gone again.
    detail::BuildScope dormant;
    for (GameObject* go : Build(path)) DestroyImmediate(go);
}

}  // namespace engine
