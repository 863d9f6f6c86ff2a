/*
 * Keeps preferences in an in-memory map and logs each write request through Record before applying
 * it. Save has nothing to flush, so it is only logged.
 */
#include "engine/prefs/memory_prefs_store.h"

namespace engine {

std::optional<PrefValue> MemoryPrefsStore::Get(std::string_view key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefsStore::Set(std::string_view key, const PrefValue& value) {
    Record({PrefsCall::Op::Set, std::string(key), value});
    // The map's transparent comparison looks up the string_view directly, so the map needs a new
    // key string only when inserting.
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), value);
    else
        it->second = value;
    return true;
}

bool MemoryPrefsStore::Delete(std::string_view key) {
    Record({PrefsCall::Op::Delete, std::string(key), std::nullopt});
    auto it = values.find(key);
    // Deleting an absent key still counts as success and is still logged.
    if (it != values.end()) values.erase(it);
    return true;
}

bool MemoryPrefsStore::DeleteAll() {
    Record({PrefsCall::Op::DeleteAll, {}, std::nullopt});
    values.clear();
    return true;
}

bool MemoryPrefsStore::Save() {
    Record({PrefsCall::Op::Save, {}, std::nullopt});
    return true;
}

}  // namespace engine
