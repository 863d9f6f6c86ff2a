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

// The registered types that are a Base, by name and by type: how data makes a "type": "Wait"
// element of a std::unique_ptr<LevelNode> list, a component by name, or a data asset.
template <class Base>
class Family {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        Base* (*create)();        // null for abstract types
        void* (*derived)(Base*);  // the object as its registered type, for its Reflect
        void (*reflect)(void*, Fields&);
        size_t size;
    };

    static Family& Get() {
        static Family family;
        return family;
    }

    const Entry* Find(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }
    const Entry* Find(const std::type_info& type) const { return Find(std::type_index(type)); }
    const Entry* Find(std::type_index type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }
    // The entry of the object's dynamic type; throws naming it when it was never registered.
    const Entry& Of(const Base& object) const {
        if (const Entry* e = Find(typeid(object))) return *e;
        throw Exception("type " + TypeName(typeid(object)) + " is not registered (engine::Types::Register)");
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& [name, entry] : byName_)
            if (entry->create) names.push_back(name);
        return names;
    }

    void Add(Entry entry) {
        if (Find(entry.name) || Find(entry.type)) return;
        entries_.push_back(std::make_unique<Entry>(std::move(entry)));
        Entry* e = entries_.back().get();
        byName_.emplace(e->name, e);
        byType_.emplace(e->type, e);
    }

private:
    std::vector<std::unique_ptr<Entry>> entries_;
    std::map<std::string, Entry*, std::less<>> byName_;
    std::unordered_map<std::type_index, Entry*> byType_;
};

}  // namespace engine::detail
