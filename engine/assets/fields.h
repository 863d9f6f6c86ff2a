#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/assets/field_context.h"
#include "engine/assets/json_view.h"
#include "engine/assets/json_writer.h"
#include "engine/core/object.h"

// Reflection: a type that data can fill lists its fields, with the names the data uses, in a
// member function
//
//   void Reflect(engine::Fields& f) {
//       Character::Reflect(f);              // a base's fields first, where it has some
//       f("speed", speed);
//       f("target", target);
//       f.Method("Die", &Enemy::Die);       // callable by name: Invoke, animation and data events
//   }
//
// Reflect is a non-static member (it names the members it lists) and must be public. It lists
// the object's own members (or members of members held by value), nothing else. One declaration
// serves loading, template filling, copying on Instantiate (only these fields are copied; the
// rest keep their initialisers), writing JSON in declaration order and the debug console.
// Components, data assets and polymorphic records are also registered by name (engine/assets/
// types.h); plain records need nothing more than their Reflect.
//
// Field kinds (JSON form): integers of every width, float and double (numbers; "NaN",
// "Infinity", "-Infinity" as strings), bool, std::string, enums (their number; a name of the
// enum's EnumNames table is accepted when reading), Vector2/3/4 and integer vectors ([x, y, z]),
// Quaternion ([x, y, z, w] as written; [x, y, z] reads as Euler degrees), std::vector, std::array
// (exactly N elements), std::map / std::unordered_map keyed by string, enum or integer (a JSON
// object), std::set / std::unordered_set (an array), nested records (an object), std::unique_ptr /
// std::shared_ptr of a record (an object; a polymorphic one names its type: {"type": "Wait", ...}),
// Ref<T> ("@path" for an asset or template, "#Body/Head" or "#Body/Head:Animator" inside a
// template or scene, null) and DataEvent<Args...> (engine/assets/data_event.h).

namespace engine {

class Fields;

namespace detail {

// What a field's kind knows how to do; one static table per C++ type.
struct FieldOps {
    const char* kind;
    void (*read)(JsonView, void*, ReadContext&);
    void (*write)(JsonWriter&, const void*, WriteContext&);
    void (*copy)(void*, const void*, CopyContext&);
};
template <class T>
const FieldOps& OpsOf();

// A method listed by a Reflect.
struct MethodInfo {
    std::string name;
    std::type_index owner = typeid(void);      // the class that declares it
    std::type_index signature = typeid(void);  // typeid(void(std::decay_t<A>...))
    size_t arity = 0;
    bool (*accepts)(const Object&) = nullptr;
    // Holds a std::function<void(Object&, const std::decay_t<A>&...)>.
    std::shared_ptr<const void> call;
    // Methods of one parameter: binds a constant argument read from data (null when the
    // parameter's kind cannot be a constant).
    std::function<std::function<void(Object&)>(JsonView, ReadContext&)> bindConstant;
    // Methods without parameters, or with one text parameter, are also callable through
    // engine::Methods (Invoke, animation events).
    std::function<void(Object&, const std::string*)> byName;
};

template <class T, class... A>
MethodInfo MakeMethod(std::string_view name, void (T::*method)(A...));
template <class T, class... A>
MethodInfo MakeMethod(std::string_view name, void (T::*method)(A...) const);

}  // namespace detail

// The visitor a Reflect lists its fields and methods to.
class Fields {
public:
    virtual ~Fields() = default;

    template <class T>
    void operator()(std::string_view name, T& value) {
        Field(name, &value, detail::OpsOf<T>());
    }
    template <class T, class... A>
    void Method(std::string_view name, void (T::*method)(A...)) {
        if (collectsMethods_) AddMethod(detail::MakeMethod(name, method));
    }
    template <class T, class... A>
    void Method(std::string_view name, void (T::*method)(A...) const) {
        if (collectsMethods_) AddMethod(detail::MakeMethod(name, method));
    }
    // The read in progress while data fills the record, else null. A Reflect may check what it
    // read at its end, after its fields: ctx->Fail(...) there refuses the data with the file and
    // the record's path, and ctx->Defer(...) waits for the "#" references of the file.
    virtual ReadContext* reading() { return nullptr; }

protected:
    virtual void Field(std::string_view name, void* value, const detail::FieldOps& ops) = 0;
    virtual void AddMethod(detail::MethodInfo) {}
    bool collectsMethods_ = false;
};

template <class T>
concept Reflectable = requires(T& t, Fields& f) {
    t.Reflect(f);
};

namespace detail {

using ReflectFn = void (*)(void*, Fields&);
template <class T>
void ReflectOf(void* object, Fields& f) {
    if constexpr (Reflectable<T>) static_cast<T*>(object)->Reflect(f);
}

// A record is a JSON object of its fields. `reserved` members (a component's "type") are not
// fields; `typeName` names the type in an unknown-field message.
void ReadRecord(JsonView value, void* object, ReflectFn reflect, ReadContext& ctx,
                std::string_view typeName = {}, std::initializer_list<std::string_view> reserved = {});
// The members only, without braces, so that callers can put "type" first.
void WriteRecordFields(JsonWriter& w, void* object, ReflectFn reflect, WriteContext& ctx);
// Copies the listed fields from `source` (an object of the same type, `size` bytes).
void CopyRecord(void* target, const void* source, size_t size, ReflectFn reflect, CopyContext& ctx);

}  // namespace detail
}  // namespace engine

#include "engine/assets/field_codec.h"
