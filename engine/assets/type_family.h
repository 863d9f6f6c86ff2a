#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/exception.h"
#include "engine/core/guard.h"

namespace engine {
class Fields;
}

namespace engine::detail {

// A registered kind of a base. Objects travel as the base's pointer in a void*, so that one table
// serves every base: each base gets no map code of its own (a unit registering many types would
// otherwise compile two maps per type). Family<Base>::Create and Derived put the types back.
struct FamilyEntry {
    std::string name;
    std::type_index type;
    void* (*make)();                  // a new object, as a Base*; null for abstract types
    void* (*derived)(void*);          // a Base* to the registered type's own pointer, for its Reflect
    void (*reflect)(void*, Fields&);  // the registered type's Reflect
    size_t size;
};

// The registered types that are one base, by name and by type.
class FamilyTable {
public:
    // The table of the base with this type; made on first use.
    static FamilyTable& ForBase(std::type_index base);

    const FamilyEntry* Find(std::string_view name) const;
    const FamilyEntry* Find(const std::type_info& type) const { return Find(std::type_index(type)); }
    const FamilyEntry* Find(std::type_index type) const;
    // The entry of an object's dynamic type; throws naming it when it was never registered.
    template <class Base>
    const FamilyEntry& Of(const Base& object) const {
        return OfType(typeid(object));
    }
    // The names of the types that can be made, in name order.
    std::vector<std::string> Names() const;
    // Keeps the entry unless its name or type is taken. Plain arguments, so that the templates
    // that register a type build no entry of their own.
    void Add(const std::string& name, std::type_index type, void* (*make)(), void* (*derived)(void*),
             void (*reflect)(void*, Fields&), size_t size);

private:
    const FamilyEntry& OfType(const std::type_info& type) const;

    std::vector<std::unique_ptr<FamilyEntry>> entries_;
    std::map<std::string, FamilyEntry*, std::less<>> byName_;  // in name order, for Names
    // The same for Find, which every component and record of a file asks: one hash in place of
    // a dozen string compares. Keys are the entries' own names.
    std::unordered_map<std::string_view, FamilyEntry*> byHashedName_;
    std::unordered_map<std::type_index, FamilyEntry*> byType_;
    // OfType's answers by the type record's address, which hashes without reading the type's
    // name (a type_index hashes the name). A class met through another record is looked up by
    // name and kept under that address too.
    mutable std::unordered_map<const std::type_info*, const FamilyEntry*> byRecord_;
};

// How data makes a "type": "Wait" element of a std::unique_ptr<LevelNode> list, a component by
// name, or a data asset.
template <class Base>
class Family {
public:
    using Entry = FamilyEntry;

    static FamilyTable& Get() {
        static FamilyTable& table = FamilyTable::ForBase(typeid(Base));
        return table;
    }
    // A new object of the entry's type (which must have a `make`).
    static Base* Create(const Entry& entry) { return static_cast<Base*>(entry.make()); }
    // The object as the entry's type, for the entry's Reflect.
    static void* Derived(const Entry& entry, Base* object) { return entry.derived(object); }
    static void* Derived(const Entry& entry, const Base* object) {
        return entry.derived(const_cast<Base*>(object));
    }
};

}  // namespace engine::detail
