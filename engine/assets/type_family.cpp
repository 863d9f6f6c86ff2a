/*
 * Keeps, for each base, the registered types that are that base. Add puts an entry in entries_,
 * which owns it, and the maps hold plain pointers to it, so entries must stay put once added.
 * Lookups by name or type answer null for a stranger, while OfType throws.
 */
#include "engine/assets/type_family.h"

namespace engine::detail {

FamilyTable& FamilyTable::ForBase(std::type_index base) {
    // Tables sit behind unique_ptr, so the references that Family keeps stay valid when another
    // base is added.
    static std::unordered_map<std::type_index, std::unique_ptr<FamilyTable>> tables;
    auto& table = tables[base];
    if (!table) table = std::make_unique<FamilyTable>();
    return *table;
}

const FamilyEntry* FamilyTable::Find(std::string_view name) const {
    auto it = byHashedName_.find(name);
    return it == byHashedName_.end() ? nullptr : it->second;
}

const FamilyEntry* FamilyTable::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const FamilyEntry& FamilyTable::OfType(const std::type_info& type) const {
    if (auto it = byRecord_.find(&type); it != byRecord_.end()) return *it->second;
    if (const FamilyEntry* e = Find(type)) {
        // Only hits are remembered, so a type that failed here is found once it has been
        // registered.
        byRecord_.emplace(&type, e);
        return *e;
    }
    throw Exception("type " + TypeName(type) + " is not registered (engine::Types::Register)");
}

std::vector<std::string> FamilyTable::Names() const {
    std::vector<std::string> names;
    for (auto& [name, entry] : byName_)
        if (entry->make) names.push_back(name);
    return names;
}

void FamilyTable::Add(const std::string& name, std::type_index type, void* (*make)(), void* (*derived)(void*),
                      void (*reflect)(void*, Fields&), size_t size) {
    if (Find(name) || Find(type)) return;
    entries_.push_back(std::make_unique<FamilyEntry>(FamilyEntry{name, type, make, derived, reflect, size}));
    FamilyEntry* e = entries_.back().get();
    byName_.emplace(e->name, e);
    // The key is a view of the entry's own string; a view of the `name` argument would dangle
    // after the call.
    byHashedName_.emplace(e->name, e);
    byType_.emplace(e->type, e);
}

}  // namespace engine::detail
