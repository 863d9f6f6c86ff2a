/*
 * Builds GameObject trees from JSON templates, writes them back, and finds the object or component
 * a path names. Fill reads an object's own members, then its components, then recurses into its
 * children, while Patch changes components that already exist. Readers share a ReadContext, where
 * Step objects mark the member or index being read, and code after Fail or Expected relies on
 * those calls not returning. Writing leaves out what equals the default, so reading into a fresh
 * object must start from the same defaults.
 */
#include "engine/assets/object_template.h"

#include "engine/assets/assets.h"
#include "engine/assets/transform_fields.h"
#include "engine/assets/types.h"
#include "engine/core/game_object.h"
#include "engine/core/tags.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// The members Fill reads. One added there must be added here too, or strict reading refuses it.
constexpr std::string_view kObjectKeys[] = {"type",   "name",       "tag",     "layer",
                                            "active", "components", "children"};

// Outside strict mode unknown members are ignored. The visitor returns true for a known key to go
// on to the next one.
void CheckKeys(JsonView value, ReadContext& ctx) {
    if (!ctx.strict) return;
    value.ForEachMember([&](const std::string& key, JsonView) {
        for (auto k : kObjectKeys)
            if (k == key) return true;
        ReadContext::Step step(ctx, key);
        ctx.Fail("unknown member of an object template (name, tag, layer, active, components, children)");
    });
}

std::string ReadString(JsonView v, ReadContext& ctx) {
    std::string s;
    detail::Codec<std::string>::Read(v, s, ctx);
    return s;
}

// The fields start from the object's present transform and the entry is read over them. ApplyTo
// runs only after the whole entry has been read, so a failing entry does not reach the transform.
void ReadTransform(GameObject& object, JsonView entry, ReadContext& ctx) {
    auto fields = detail::TransformFields::Of(*object.transform());
    detail::ReadRecord(entry, &fields, &detail::ReflectOf<detail::TransformFields>, ctx, "Transform",
                       {"type"});
    fields.ApplyTo(*object.transform());
}

// Without an "enabled" member the component's switch stays as it is. With one, the component must
// be a Behaviour, even if the value is true.
void ReadEnabled(Component& c, JsonView entry, ReadContext& ctx) {
    auto enabled = entry.Find("enabled");
    if (!enabled) return;
    ReadContext::Step step(ctx, "enabled");
    bool on = true;
    detail::Codec<bool>::Read(*enabled, on, ctx);
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) ctx.Fail(Types::NameOf(c) + " has no on/off switch (it is not a Behaviour)");
    b->SetEnabled(on);
}

// The returned view points into the string held by the JSON document, so it must not outlive that
// document.
std::string_view ComponentType(JsonView entry, ReadContext& ctx) {
    if (!entry.IsObject()) ctx.Expected("an object (a component)", entry);
    auto type = entry.Find("type");
    if (!type) ctx.Fail("names no \"type\"");
    ReadContext::Step step(ctx, "type");
    if (!type->IsString()) ctx.Expected("a type name", *type);
    return type->GetString();
}

void ReadComponents(GameObject& object, JsonView list, ReadContext& ctx) {
    if (!list.IsArray()) ctx.Expected("a list of components", list);
    bool transformSeen = false;
    for (size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(ctx, i);
        JsonView entry = list[i];
        std::string_view type = ComponentType(entry, ctx);
        // A Transform entry edits the transform the object already has instead of adding a
        // component, so it needs its own check for duplicates. Other types may appear more than
        // once.
        if (type == "Transform") {
            if (transformSeen) ctx.Fail("a second Transform (an object has one)");
            transformSeen = true;
            ReadTransform(object, entry, ctx);
            continue;
        }
        auto* info = detail::Family<Component>::Get().Find(type);
        // A registered type without a make function cannot be created, and is reported like an
        // unknown name.
        if (!info || !info->make) {
            ReadContext::Step at(ctx, "type");
            detail::FailUnknownType(*entry.Find("type"), ctx, detail::Family<Component>::Get().Names());
        }
        // The component is filled and switched on or off before AddComponent, so the object
        // receives it complete. Until then the unique_ptr owns it and frees it if reading throws.
        std::unique_ptr<Component> c(detail::Family<Component>::Create(*info));
        detail::ReadRecord(entry, detail::Family<Component>::Derived(*info, c.get()), info->reflect, ctx,
                           info->name, {"type", "enabled"});
        ReadEnabled(*c, entry, ctx);
        object.AddComponent(std::move(c));
    }
}

// A string is looked up as a layer name, where a negative result means there is none; anything
// else is read as an int, so 31 passes and 32 is refused.
int ReadLayer(JsonView v, ReadContext& ctx) {
    if (v.IsString()) {
        int layer = LayerMask::NameToLayer(v.GetString());
        if (layer < 0) ctx.Expected("a layer number or name", v);
        return layer;
    }
    int layer = 0;
    detail::Codec<int>::Read(v, layer, ctx);
    if (layer < 0 || layer > 31) ctx.Expected("a layer from 0 to 31", v);
    return layer;
}

void WriteComponent(JsonWriter& w, const Component& c, WriteContext& ctx) {
    auto& info = detail::Family<Component>::Get().Of(c);
    w.BeginObject();
    w.Key("type");
    w.String(info.name);
    // Only the off state is written, as ReadEnabled leaves the switch alone when the member is
    // absent.
    if (auto* b = dynamic_cast<const Behaviour*>(&c); b && !b->enabled()) {
        w.Key("enabled");
        w.Bool(false);
    }
    detail::WriteRecordFields(w, detail::Family<Component>::Derived(info, &c), info.reflect, ctx);
    w.EndObject();
}

void WriteObject(JsonWriter& w, const GameObject& go, WriteContext& ctx, bool root) {
    w.BeginObject();
    if (root) {
        w.Key("type");
        w.String("GameObject");
    }
    w.Key("name");
    w.String(go.name());
    if (go.tag() != "Untagged") {
        w.Key("tag");
        w.String(go.tag());
    }
    if (go.layer() != 0) {
        w.Key("layer");
        w.Int(go.layer());
    }
    // For the root, a flag from TemplateActive takes precedence over activeSelf, which is used
    // when there is none. Children use their own activeSelf.
    std::optional<bool> flag = root ? Assets::TemplateActive(go) : std::nullopt;
    if (!flag.value_or(go.activeSelf())) {
        w.Key("active");
        w.Bool(false);
    }
    auto placement = detail::TransformFields::Of(*go.transform());
    const bool writePlacement = !placement.IsIdentity();
    // The component list includes the transform, so a size above 1 means there is something else
    // to write. An object with just an identity transform gets no "components" member at all.
    if (writePlacement || go.components().size() > 1) {
        w.Key("components");
        w.BeginArray();
        if (writePlacement) {
            w.BeginObject();
            w.Key("type");
            w.String("Transform");
            detail::WriteRecordFields(w, &placement, &detail::ReflectOf<detail::TransformFields>, ctx);
            w.EndObject();
        }
        for (auto& c : go.components())
            if (c.get() != go.transform()) WriteComponent(w, *c, ctx);
        w.EndArray();
    }
    if (go.ChildCount() > 0) {
        w.Key("children");
        w.BeginArray();
        for (size_t i = 0; i < go.ChildCount(); ++i) WriteObject(w, *go.Child(i), ctx, false);
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

// Members are applied in a fixed order, whatever their order in the JSON. A failure part-way
// leaves the object with what was read so far.
void ObjectTemplate::Fill(GameObject& object, JsonView value, ReadContext& ctx, bool* active) {
    if (!value.IsObject()) ctx.Expected("an object (a template)", value);
    CheckKeys(value, ctx);
    if (auto type = value.Find("type")) {
        ReadContext::Step step(ctx, "type");
        if (!type->IsString() || type->GetString() != "GameObject") ctx.Expected("\"GameObject\"", *type);
    }
    if (auto name = value.Find("name")) {
        ReadContext::Step step(ctx, "name");
        object.SetName(ReadString(*name, ctx));
    }
    if (auto tag = value.Find("tag")) {
        ReadContext::Step step(ctx, "tag");
        std::string text = ReadString(*tag, ctx);
        // SetTag's own exception knows nothing of the place in the template, so it is raised again
        // through the context while the "tag" step is open.
        try {
            object.SetTag(text);
        } catch (const Exception& e) {
            ctx.Fail(e.what());
        }
    }
    if (auto layer = value.Find("layer")) {
        ReadContext::Step step(ctx, "layer");
        object.SetLayer(ReadLayer(*layer, ctx));
    }
    if (auto on = value.Find("active")) {
        ReadContext::Step step(ctx, "active");
        bool flag = true;
        detail::Codec<bool>::Read(*on, flag, ctx);
        // With a pointer given, the flag goes to the caller and the object is left alone. It is
        // written only if the member is present, so the caller must set a default first.
        if (active)
            *active = flag;
        else if (!flag)
            object.SetActive(false);
    }
    if (auto components = value.Find("components")) {
        ReadContext::Step step(ctx, "components");
        ReadComponents(object, *components, ctx);
    }
    if (auto children = value.Find("children")) {
        ReadContext::Step step(ctx, "children");
        if (!children->IsArray()) ctx.Expected("a list of objects", *children);
        for (size_t i = 0; i < children->size(); ++i) {
            ReadContext::Step at(ctx, i);
            // The child is attached to its parent before being filled, and keeps the name
            // "GameObject" if its template gives none. The null pointer makes Fill apply the
            // child's "active" directly.
            GameObject* child = GameObject::Create("GameObject", object.transform());
            Fill(*child, (*children)[i], ctx, nullptr);
        }
    }
}

// Entries apply in order and may repeat a type, Transform included; a later one is read over the
// earlier result. Nothing is added to the object.
void ObjectTemplate::Patch(GameObject& object, JsonView components, ReadContext& ctx) {
    if (!components.IsArray()) ctx.Expected("a list of components", components);
    for (size_t i = 0; i < components.size(); ++i) {
        ReadContext::Step step(ctx, i);
        JsonView entry = components[i];
        std::string_view type = ComponentType(entry, ctx);
        if (type == "Transform") {
            ReadTransform(object, entry, ctx);
            continue;
        }
        Component* target = nullptr;
        for (auto& c : object.components())
            if (Types::Is(*c, type)) {
                target = c.get();
                break;
            }
        if (!target) ctx.Fail("the object has no " + std::string(type) + " to override");
        // The record comes from the component's own type, not the name in the entry, so an entry
        // that matched through a base type can still set the derived type's fields.
        auto& info = detail::Family<Component>::Get().Of(*target);
        detail::ReadRecord(entry, detail::Family<Component>::Derived(info, target), info.reflect, ctx,
                           info.name, {"type", "enabled"});
        ReadEnabled(*target, entry, ctx);
    }
}

std::string ObjectTemplate::Write(const GameObject& root) {
    JsonWriter w;
    Write(w, root);
    return w.Take();
}

void ObjectTemplate::Write(JsonWriter& w, const GameObject& root) {
    WriteContext ctx;
    ctx.root = &root;
    WriteObject(w, root, ctx, true);
}

// An empty type asks for the object itself; otherwise the first matching component in list order
// wins. The path serves only the error message.
Object* detail::ResolveOn(GameObject& object, std::string_view path, std::string_view type) {
    if (type.empty()) return &object;
    // Types::Is for each component, with the named type looked up once.
    const TypeInfo* named = Types::Find(type);
    for (auto& c : object.components()) {
        // A component type that is not registered has no TypeInfo, so its name is taken from the
        // typeid instead.
        const TypeInfo* own = Types::Find(typeid(*c));
        if (own ? own->name == type : TypeName(typeid(*c)) == type) return c.get();
        if (named && named->isInstance && named->isInstance(*c)) return c.get();
    }
    throw Exception("\"#" + std::string(path) + "\" has no " + std::string(type));
}

Object* TemplateScope::Resolve(std::string_view path, std::string_view type) {
    Transform* t = root_.transform()->Find(path);
    if (!t) throw Exception("no object at \"#" + std::string(path) + "\"");
    return detail::ResolveOn(*t->gameObject(), path, type);
}

// The first segment picks a root and the rest is searched below it: "Level/Door/Handle" finds root
// "Level", then "Door/Handle". Without a slash the root itself is meant.
Object* SceneScope::Resolve(std::string_view path, std::string_view type) {
    const size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    if (first.empty())
        throw Exception("\"#" + std::string(path) + "\": a scene reference starts with a root object's name");
    for (GameObject* root : roots) {
        if (root->name() != first) continue;
        Transform* t = slash == std::string_view::npos ? root->transform()
                                                       : root->transform()->Find(path.substr(slash + 1));
        // Only the first root with the name is searched; later roots of the same name are not
        // tried.
        if (!t) break;
        return detail::ResolveOn(*t->gameObject(), path, type);
    }
    throw Exception("no object at \"#" + std::string(path) + "\"");
}

}  // namespace engine
