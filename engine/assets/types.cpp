/*
 * Holds the process-wide registry of named types and callable methods, and lists or sets an
 * object's fields by name. Field work runs an object's Reflect with a visitor: Lister writes
 * values out, Setter reads one in, and the collector in CollectMethodsOf gathers methods.
 * Reflection finds the Reflect to run through the Family tables, while a Transform goes through a
 * TransformFields copy instead. Types::Register calls CollectMethodsOf before Add and joins the
 * families last.
 */
#include "engine/assets/types.h"

#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/assets/transform_fields.h"
#include "engine/core/exception.h"
#include "engine/core/guard.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

struct Registry {
    // Owned through pointers, so that the maps' TypeInfo* stay valid while the vector grows.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    // Found types by their type record's address, which hashes without reading the name.
    std::unordered_map<const std::type_info*, TypeInfo*> byRecord;
    // Several classes, or overloads of one class, may share a name. Nodes of a multimap do not
    // move, so the pointers FindMethods returns survive later additions.
    std::multimap<std::string, detail::MethodInfo, std::less<>> methods;
    // Name, owner and signature of the methods already kept, so that one listed again is dropped.
    std::set<std::tuple<std::string, std::type_index, std::type_index>> methodKeys;
};

// Made on the first call, so registration does not depend on the order in which static objects are
// initialised.
Registry& registry() {
    static Registry r;
    return r;
}

// Gives each field a writer of its own, so that every FieldInfo holds one complete JSON value.
class Lister : public Fields {
public:
    explicit Lister(std::vector<FieldInfo>& out) : out_(out) {}
    void Field(std::string_view name, void* value, const detail::FieldOps& ops) override {
        JsonWriter w;
        WriteContext ctx;
        ctx.describe = true;
        ops.write(w, value, ctx);
        out_.push_back({std::string(name), ops.kind, w.Take()});
    }

private:
    std::vector<FieldInfo>& out_;
};

// Reads the value into the first field of the wanted name and leaves the others alone. The caller
// asks found() afterwards, since an unmatched name raises nothing here.
class Setter : public Fields {
public:
    Setter(std::string_view field, JsonView value, ReadContext& ctx)
        : field_(field), value_(value), ctx_(ctx) {}
    void Field(std::string_view name, void* value, const detail::FieldOps& ops) override {
        if (name != field_ || found_) return;
        found_ = true;
        ReadContext::Step step(ctx_, name);
        ops.read(value_, value, ctx_);
    }
    bool found() const { return found_; }

private:
    std::string_view field_;
    JsonView value_;
    ReadContext& ctx_;
    bool found_ = false;
};

// The object as its registered type, with that type's Reflect; throws for unregistered classes.
std::pair<void*, detail::ReflectFn> Reflection(Object& object) {
    if (auto* c = dynamic_cast<Component*>(&object)) {
        auto& e = detail::Family<Component>::Get().Of(*c);
        // Reflect receives a bare void*, which must be the registered type's own pointer; a
        // Component* can have a different address under multiple inheritance, so Derived converts
        // it first.
        return {detail::Family<Component>::Derived(e, c), e.reflect};
    }
    if (auto* a = dynamic_cast<DataAsset*>(&object)) {
        auto& e = detail::Family<DataAsset>::Get().Of(*a);
        return {detail::Family<DataAsset>::Derived(e, a), e.reflect};
    }
    throw Exception(TypeName(typeid(object)) + " has no fields (only components and data assets do)");
}

}  // namespace

bool Types::Add(const TypeInfo& info) {
    Registry& r = registry();
    auto byName = r.byName.find(info.name);
    auto byType = r.byType.find(info.type);
    // The same name with the same type is a harmless repeat. After that, either half being known
    // is a conflict: with Enemy stored as "Enemy", adding it as "Foe" passes both name tests and
    // throws at the type test. Nothing is stored until all the tests are done.
    if (byName != r.byName.end() && byName->second->type == info.type) return false;
    if (byName != r.byName.end())
        throw Exception("type name \"" + info.name + "\" is taken by " + TypeName(*byName->second->cls));
    if (byType != r.byType.end())
        throw Exception("type " + TypeName(*info.cls) + " is already registered as \"" +
                        byType->second->name + "\"");
    r.types.push_back(std::make_unique<TypeInfo>(info));
    TypeInfo* stored = r.types.back().get();
    r.byName.emplace(stored->name, stored);
    r.byType.emplace(stored->type, stored);
    return true;
}

const TypeInfo* Types::Find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* Types::Find(const std::type_info& type) {
    auto& r = registry();
    if (auto known = r.byRecord.find(&type); known != r.byRecord.end()) return known->second;
    auto it = r.byType.find(std::type_index(type));
    if (it == r.byType.end()) return nullptr;
    // A miss is not cached, so a type asked for too early is still found after its registration.
    r.byRecord.emplace(&type, it->second);
    return it->second;
}

std::string Types::NameOf(const Object& object) {
    if (const TypeInfo* t = Find(typeid(object))) return t->name;
    return TypeName(typeid(object));
}

bool Types::Is(const Object& object, std::string_view name) {
    const TypeInfo* own = Find(typeid(object));
    // The class name counts only for an unregistered class; a registered one answers to its
    // registered name.
    if (own ? own->name == name : TypeName(typeid(object)) == name) return true;
    const TypeInfo* t = Find(name);
    // Covers bases: an object matches the name of a registered base through that type's
    // dynamic_cast. Records have no isInstance and end as false.
    return t && t->isInstance && t->isInstance(object);
}

std::unique_ptr<Component> Types::CreateComponent(std::string_view name) {
    auto* entry = detail::Family<Component>::Get().Find(name);
    // An abstract type is registered without a make, so it gets the same error as an unknown name.
    if (!entry || !entry->make) throw Exception("unknown component type \"" + std::string(name) + "\"");
    return std::unique_ptr<Component>(detail::Family<Component>::Create(*entry));
}

std::vector<FieldInfo> Types::ListFields(Object& object) {
    std::vector<FieldInfo> out;
    Lister lister(out);
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        auto fields = detail::TransformFields::Of(*t);
        fields.Reflect(lister);
        return out;
    }
    auto [self, reflect] = Reflection(object);
    reflect(self, lister);
    return out;
}

void Types::SetField(Object& object, std::string_view field, std::string_view json) {
    // Parsed before the object is touched, so malformed JSON changes nothing. The setter keeps a
    // view into the document, which therefore has to live until the end.
    JsonDocument doc = JsonDocument::Parse(json, std::string(field));
    ReadContext ctx(NameOf(object));
    Setter setter(field, doc.root(), ctx);
    if (auto* t = dynamic_cast<Transform*>(&object)) {
        auto fields = detail::TransformFields::Of(*t);
        fields.Reflect(setter);
        // The setter changed only the copy. ApplyTo writes all three parts back, the two untouched
        // ones with the values just read from the Transform.
        if (setter.found()) fields.ApplyTo(*t);
    } else {
        auto [self, reflect] = Reflection(object);
        reflect(self, setter);
    }
    // Work that the read put off on the context is finished here, while the document and the
    // object are both at hand.
    ctx.RunDeferred();
    if (!setter.found()) throw Exception(NameOf(object) + " has no field \"" + std::string(field) + "\"");
}

void Types::CollectMethodsOf(const std::string& name, bool component, void* prototype,
                             detail::ReflectFn reflect) {
    class Collector : public Fields {
    public:
        Collector(const std::string& type, bool component) : type_(type), component_(component) {
            collectsMethods_ = true;
        }
        // Looks only at the field's name; the prototype's values are neither read nor changed.
        // "enabled" is refused for components alone, so a data asset may have a field called that.
        void Field(std::string_view field, void*, const detail::FieldOps&) override {
            if (field == "type" || (component_ && field == "enabled"))
                throw Exception(type_ + ": Reflect lists \"" + std::string(field) +
                                "\", which data writes beside the fields; give the field another name");
        }
        void AddMethod(detail::MethodInfo info) override { Types::AddMethod(std::move(info)); }

    private:
        const std::string& type_;
        bool component_;
    };
    Collector collector(name, component);
    reflect(prototype, collector);
}

void Types::AddMethod(detail::MethodInfo info) {
    Registry& r = registry();
    if (!r.methodKeys.emplace(info.name, info.owner, info.signature).second) return;
    // Has to come before the next statement, which moves info away. There the pair builds its key
    // before its value, so the name is copied while it is still intact.
    if (info.byName) Methods::Add(info.name, {info.accepts, info.byName});
    r.methods.emplace(info.name, std::move(info));
}

std::vector<const detail::MethodInfo*> Types::FindMethods(const Object& target, std::string_view name) {
    std::vector<const detail::MethodInfo*> out;
    auto [begin, end] = registry().methods.equal_range(name);
    // The name alone is not enough, since unrelated classes may list it too; accepts keeps the
    // methods that fit this target.
    for (auto it = begin; it != end; ++it)
        if (it->second.accepts(target)) out.push_back(&it->second);
    return out;
}

}  // namespace engine
