#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "game/data/skin_data.h"

// The saved status of one hero skin; the save keeps one per skin of the skins table.
class RuntimeSkinStatus {
public:
    RuntimeSkinStatus() = default;
    // Every flag false, no video watched.
    explicit RuntimeSkinStatus(Orvik::Data::SkinData::ItemID id) : skinId(id) {}

    // One status per record of the skins table, in table order; STANDARD is found, unlocked,
    // seen, selected and being previewed.
    static std::vector<RuntimeSkinStatus> CreateDefaultList();

    void Reflect(engine::Fields& f) {
        f("skinId", skinId);
        f("found", found);
        f("unlocked", unlocked);
        f("seen", seen);
        f("selected", selected);
        f("adsWatched", adsWatched);
    }

    Orvik::Data::SkinData::ItemID skinId = Orvik::Data::SkinData::ItemID::STANDARD;
    // Available to the player (its unlock level reached).
    bool found = false;
    bool unlocked = false;
    // Looked at on the skins screen; found and not seen raises the skins notification.
    bool seen = false;
    // Worn.
    bool selected = false;
    // Being tried on in the skins screen: run-only, never stored (not in Reflect).
    bool previewing = false;
    // Rewarded videos watched towards unlocking it.
    int adsWatched = 0;
};
