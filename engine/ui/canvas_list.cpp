/*
 * Keeps the canvases in the order they woke and picks out the roots on request. Each entry points
 * back at its canvas's own slot number, so removal can renumber the ones behind it. The root flags
 * are cached until a canvas comes or goes or the attach counter moves.
 */
#include "engine/ui/canvas_list.h"

#include "engine/core/application.h"
#include "engine/core/core.h"
#include "engine/core/exception.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_kinds.h"

namespace engine::detail {

CanvasList& CanvasList::Get() {
    if (!Application::Current()) throw Exception("no Application: canvases live in one");
    return Application::Service<CanvasList>();
}

CanvasList* CanvasList::Find() {
    return Application::FindService<CanvasList>();
}

void CanvasList::Add(Canvas& canvas, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(entries_.size());
    entries_.push_back({&canvas, &slot, false, {}});
    changed_ = true;
}

void CanvasList::Remove(int& slot) {
    // A canvas that never woke may still have stood above one that did.
    changed_ = true;
    if (slot < 0 || slot >= static_cast<int>(entries_.size())) return;
    const size_t at = static_cast<size_t>(slot);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Erasing the entry at 1 of four moves 2 and 3 down, so their canvases' slots must become 1
    // and 2.
    for (size_t i = at; i < entries_.size(); ++i) *entries_[i].slot = static_cast<int>(i);
    slot = -1;
}

const std::vector<Canvas*>& CanvasList::Roots() {
    // Every re-parenting goes through an attach, and so does every object made.
    const uint64_t attached = Core::Get().attached;
    if (changed_ || attached != attachedAtRoots_) {
        for (Entry& e : entries_) {
            const GameObject& go = *e.canvas->gameObject();
            e.root = FindKind<Canvas>(go, kCanvas) == e.canvas && e.canvas->parentCanvas() == nullptr;
        }
        changed_ = false;
        attachedAtRoots_ = attached;
    }
    // The same vector is refilled on each call, so an earlier result changes with it. Liveness and
    // activity are tested every time because changes in them do not set changed_.
    roots_.clear();
    for (const Entry& e : entries_) {
        if (!e.root || !e.canvas->IsAlive()) continue;
        const GameObject* go = e.canvas->gameObject();
        if (go && go->IsAlive() && go->activeInHierarchy()) roots_.push_back(e.canvas);
    }
    return roots_;
}

}  // namespace engine::detail
