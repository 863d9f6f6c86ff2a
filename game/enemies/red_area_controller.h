#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"
#include "game/core/utility/singleton.h"

class WarningCircleTracker;

// The scene's registry of live danger zones: the red circles where an enemy projectile is about to
// explode. It holds references only; trackers join and leave by themselves.
class RedAreaController : public Singleton<RedAreaController> {
public:
    // A set of trackers by identity. A tracker that went away without leaving reads as absent.
    class TrackerSet {
    public:
        // Adding a member again, or removing a stranger, changes nothing.
        void Add(WarningCircleTracker* tracker);
        void Remove(WarningCircleTracker* tracker);
        bool Contains(const WarningCircleTracker* tracker) const;
        size_t Count() const;
        // The live members, in no particular order.
        std::vector<WarningCircleTracker*> Snapshot() const;

    private:
        std::unordered_map<int, engine::Ref<WarningCircleTracker>> items_;
    };

    void Setup() override {}

    // Whether x lies strictly inside a live zone; y and z play no part. Reads a snapshot, so
    // trackers may join or leave meanwhile.
    bool IsInDanger(float x) const;

    TrackerSet Areas;
};

// Compiled once, in red_area_controller.cpp, not again in every unit that asks for the service.
extern template class Singleton<RedAreaController>;
