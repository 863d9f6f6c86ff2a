/*
 * Keeps one process-wide list of tags and one table of 32 layer names, both filled with defaults
 * on first use and replaced whole by their setters. Tag checks search the list from the front. A
 * layer name maps to its index in the table, and that index is also the bit GetMask sets for it.
 */
#include "engine/core/tags.h"

#include <algorithm>
#include <array>

#include "engine/core/exception.h"

namespace engine {
namespace {

std::vector<std::string> DefaultTags() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController",
            "Enemy",    "Ground",  "Item",   "Prop",       "Character",  "Weapon"};
}

std::vector<std::string>& TagTable() {
    static std::vector<std::string> tags = DefaultTags();
    return tags;
}

std::array<std::string, 32>& LayerTable() {
    static std::array<std::string, 32> layers = [] {
        std::array<std::string, 32> l;
        const char* names[] = {"Default",
                               "TransparentFX",
                               "Ignore Raycast",
                               "",
                               "Water",
                               "UI",
                               "",
                               "",
                               "Ground",
                               "Character",
                               "TalentsHeroPreview",
                               "Item",
                               "Enemy",
                               "Ragdoll",
                               "Prop",
                               "Projectile",
                               "Trigger",
                               "Hero",
                               "Street"};
        // The list names layers 0 to 18; layers 19 to 31 keep the empty string they were
        // constructed with.
        for (size_t i = 0; i < std::size(names); ++i) l[i] = names[i];
        return l;
    }();
    return layers;
}

}  // namespace

const std::vector<std::string>& Tags::All() {
    return TagTable();
}
bool Tags::Exists(const std::string& tag) {
    auto& t = TagTable();
    return std::find(t.begin(), t.end(), tag) != t.end();
}
void Tags::Require(const std::string& tag) {
    if (!Exists(tag)) throw Exception("Tag: " + tag + " is not defined.");
}
void Tags::Set(std::vector<std::string> tags) {
    TagTable() = std::move(tags);
}

int LayerMask::NameToLayer(const std::string& name) {
    auto& l = LayerTable();
    // An empty name is refused, since it would otherwise match the first unnamed slot, layer 3 in
    // the default table.
    for (size_t i = 0; i < l.size(); ++i)
        if (!name.empty() && l[i] == name) return static_cast<int>(i);
    return -1;
}
std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return LayerTable()[layer];
}
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    int mask = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. With the default layers, "Ground" (8) and "Prop" (14) give 256
        // + 16384 = 16640.
        if (l >= 0) mask |= 1 << l;
    }
    return mask;
}
void LayerMask::SetLayers(const std::vector<std::string>& names) {
    auto& l = LayerTable();
    // A short list blanks the remaining layers, and names past the 32nd are ignored.
    for (size_t i = 0; i < l.size(); ++i) l[i] = i < names.size() ? names[i] : "";
}

}  // namespace engine
