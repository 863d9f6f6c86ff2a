#pragma once

// Dictionaries.
class DictionaryExtension {
public:
    // The value for the key, or the type's empty value when the key is absent.
    template <class Map, class Key>
    static typename Map::mapped_type Get(const Map& dictionary, const Key& key) {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? typename Map::mapped_type{} : it->second;
    }
};
