#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/assets/types.h"
#include "engine/core/enum_names.h"
#include "engine/core/exception.h"
#include "game/data/core_param.h"

namespace Orvik::Data {

// A data asset holding a list of records keyed by an enum. The keyed index is built on the first
// lookup and kept: a later record with the same key replaces an earlier one in it, and records
// added to `items` after that first lookup are seen only through Items().
template <class TKey, class TItem>
requires ICoreParam<TItem, TKey>
class Table : public engine::DataAsset {
public:
    void Reflect(engine::Fields& f) { f("items", items); }

    // The stored list itself, in edited order.
    std::vector<TItem>& Items() { return items; }
    const std::vector<TItem>& Items() const { return items; }

    // Throws engine::Exception naming the table and the key when no record has that key.
    TItem& GetItem(TKey key);

protected:
    std::vector<TItem> items;

private:
    // Positions rather than pointers: growing `items` later must not leave the index dangling.
    std::optional<std::unordered_map<TKey, size_t>> itemsDict;
};

template <class TKey, class TItem>
requires ICoreParam<TItem, TKey> TItem& Table<TKey, TItem>::GetItem(TKey key) {
    if (!itemsDict) {
        itemsDict.emplace();
        for (size_t i = 0; i < items.size(); ++i) (*itemsDict)[items[i].Key()] = i;
    }
    auto it = itemsDict->find(key);
    if (it == itemsDict->end() || it->second >= items.size()) {
        std::string name = engine::Types::NameOf(*this);
        if (!assetPath().empty()) name += " (" + assetPath() + ")";
        throw engine::Exception(name + ": no record with key " + engine::EnumToString(key));
    }
    return items[it->second];
}

}  // namespace Orvik::Data
