#pragma once

// The application's canvases, kept as they wake and go, so that a layout pass or a draw list
// finds the root canvases without a search of every component. Engine-internal.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Canvas;
}  // namespace engine

namespace engine::detail {

class CanvasList {
public:
    static CanvasList& Get();
    // Null without an Application or before the first canvas.
    static CanvasList* Find();

    // A canvas joins when it wakes and leaves when it is removed or its memory goes (also one that
    // never woke); `slot` is its own, -1 while out.
    void Add(Canvas& canvas, int& slot);
    void Remove(int& slot);

    // The canvases with none above them (an object's first canvas stands for it) on objects
    // active in the hierarchy, in the order they woke. Whether a canvas has one above is worked
    // out again only after an object was put under a parent or a canvas came or went.
    const std::vector<Canvas*>& Roots();

    // What the layout last found a root canvas placed for, unchanged by that pass: the screen's
    // size, the scale and its transform's pose version then. While all three hold, placing it
    // again would write nothing. `pose` 0 holds nothing.
    struct Placement {
        float width = 0, height = 0, scale = 0;
        uint32_t pose = 0;
    };
    // The entry of a canvas's slot (Add's); the canvas must be in the list.
    Placement& PlacementAt(int slot) { return entries_[static_cast<std::size_t>(slot)].placement; }

    // The layout's own count of its passes, and what it saw at the last one.
    uint64_t passes = 0;
    uint64_t attachedSeen = ~0ull;
    uint64_t rectsSeen = ~0ull;

private:
    struct Entry {
        Canvas* canvas;
        int* slot;
        bool root;
        Placement placement;
    };
    std::vector<Entry> entries_;
    std::vector<Canvas*> roots_;
    bool changed_ = true;
    uint64_t attachedAtRoots_ = 0;
};

}  // namespace engine::detail
