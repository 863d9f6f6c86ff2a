#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/assets/type_family.h"
#include "engine/core/component.h"

namespace engine {

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const std::type_info* cls = &typeid(void);
    bool (*isInstance)(const Object&) = nullptr;  // null for records
};

// A field as the debug console shows it: the value as compact JSON.
struct FieldInfo {
    std::string name;
    std::string kind;
    std::string value;
};

// Types known by name: components, data assets, polymorphic records. Register each once per
// process, from the registration function the app and the tests call (the engine's own:
// RegisterEngineTypes in engine/assets/engine_types.h). Registration is explicit on purpose:
// a static initialiser in a static library is dropped when nothing references its file. A name
// the data uses that was never registered fails loudly ("unknown type").
//
//   engine::Types::Register<Enemy>("Enemy");                 // a component
//   engine::Types::Register<TableEnemies>("TableEnemies");   // a data asset
//   engine::Types::Register<WaitSeconds, LevelNode>("WaitSeconds");  // a kind of a polymorphic base
//
// Components and data assets need a public default constructor; each gets constructed once here
// (outside any scene, never woken) to collect the methods its Reflect lists, so a constructor
// must not reach into the running world. Their Reflect may not list "type" (nor a component's
// "enabled"): data writes those beside the fields, so registering such a type throws. Abstract
// types may be registered (for "#x:Character" references and Is); their methods come with their
// registered subclasses. Registering the same type under the same name again does nothing;
// another type under a taken name throws.
class Types {
public:
    template <class T, class... Bases>
    static void Register(const std::string& name);

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    // The registered name of the object's class, else its class name without namespaces.
    static std::string NameOf(const Object& object);
    // True when the object's class is registered or named `name`, or derives from the type
    // registered under `name`.
    static bool Is(const Object& object, std::string_view name);

    // A new component of the registered type; throws naming the type when it is unknown.
    static std::unique_ptr<Component> CreateComponent(std::string_view name);

    // Fields of a component (Transform included) or data asset, in declaration order.
    static std::vector<FieldInfo> ListFields(Object& object);
    // Sets one field from JSON text (the debug console); throws naming the field.
    static void SetField(Object& object, std::string_view field, std::string_view json);

    // A method callable by name that no Reflect lists (engine classes: GameObject::SetActive).
    template <class T, class... A>
    static void RegisterMethod(std::string_view name, void (T::*method)(A...)) {
        AddMethod(detail::MakeMethod(name, method));
    }

    // Methods that the target's types list in their Reflects under that name.
    static std::vector<const detail::MethodInfo*> FindMethods(const Object& target, std::string_view name);

private:
    static bool Add(const TypeInfo& info);
    static void AddMethod(detail::MethodInfo info);
    template <class T>
    static void CollectMethods(const std::string& name);
    // One collector for every type: a class per type would be compiled in every registering unit.
    static void CollectMethodsOf(const std::string& name, bool component, void* prototype,
                                 detail::ReflectFn reflect);
    template <class Base, class T>
    static void Join(const std::string& name);
};

template <class Base, class T>
void Types::Join(const std::string& name) {
    static_assert(std::is_base_of_v<Base, T>,
                  "engine::Types::Register<T, Bases...>: T must derive from each base");
    void* (*make)() = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        make = []() -> void* { return static_cast<Base*>(new T()); };
    detail::Family<Base>::Get().Add(
        name, typeid(T), make, [](void* b) -> void* { return static_cast<T*>(static_cast<Base*>(b)); },
        &detail::ReflectOf<T>, sizeof(T));
}

// The prototype lives only while its Reflect lists the methods.
template <class T>
void Types::CollectMethods(const std::string& name) {
    T prototype;
    CollectMethodsOf(name, std::is_base_of_v<Component, T>, &prototype, &detail::ReflectOf<T>);
}

template <class T, class... Bases>
void Types::Register(const std::string& name) {
    static_assert(std::is_class_v<T>, "engine::Types::Register: register classes");
    TypeInfo info{name, typeid(T), &typeid(T), nullptr};
    if constexpr (std::is_base_of_v<Object, T>)
        info.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    if (const TypeInfo* known = Find(typeid(T)); known && known->name == name) return;
    // Before the type is recorded, so that a refused one leaves no entry behind.
    if constexpr (std::is_base_of_v<Object, T> && Reflectable<T> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>)
        CollectMethods<T>(name);
    if (!Add(info)) return;
    Join<T, T>(name);
    if constexpr (std::is_base_of_v<Component, T>) Join<Component, T>(name);
    if constexpr (std::is_base_of_v<DataAsset, T>) Join<DataAsset, T>(name);
    (Join<Bases, T>(name), ...);
}

}  // namespace engine
