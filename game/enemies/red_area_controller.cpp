/*
 * Keeps the danger zones in a map from instance ID to reference, where a zone that has gone away
 * may leave an empty entry behind, so reads check the reference and not just the key.
 */
#include "game/enemies/red_area_controller.h"

#include "game/enemies/warning_circle_tracker.h"

void RedAreaController::TrackerSet::Add(WarningCircleTracker* tracker) {
    if (tracker) items_[tracker->GetInstanceID()] = tracker;
}

void RedAreaController::TrackerSet::Remove(WarningCircleTracker* tracker) {
    if (tracker) items_.erase(tracker->GetInstanceID());
}

bool RedAreaController::TrackerSet::Contains(const WarningCircleTracker* tracker) const {
    if (!tracker) return false;
    auto it = items_.find(tracker->GetInstanceID());
    // The stored pointer is compared as well, so an entry whose tracker is gone does not count as
    // a match.
    return it != items_.end() && it->second.get() == tracker;
}

// Counts by hand because the map's size would include emptied entries.
size_t RedAreaController::TrackerSet::Count() const {
    size_t live = 0;
    for (const auto& [id, ref] : items_)
        if (ref) ++live;
    return live;
}

std::vector<WarningCircleTracker*> RedAreaController::TrackerSet::Snapshot() const {
    std::vector<WarningCircleTracker*> out;
    out.reserve(items_.size());
    for (const auto& [id, ref] : items_)
        if (WarningCircleTracker* tracker = ref.get()) out.push_back(tracker);
    return out;
}

bool RedAreaController::IsInDanger(float x) const {
    for (const WarningCircleTracker* area : Areas.Snapshot())
        if (area->Contains(x)) return true;
    return false;
}

// Supplies the one instantiation that the header's extern template promises to other units.
template class Singleton<RedAreaController>;
