/*
 * Stores per-object layout overrides that others read: LayoutUtility::GetSizes lays the set values
 * over what a layout group on the same object computes, and LayoutGroup::rectChildren leaves the
 * object out when ignoreLayout is on. Both consult the element while it is active and enabled.
 */
#pragma once

#include "engine/core/component.h"

namespace engine {

class Fields;

// Sizes a layout group should give its object, overriding what the object itself asks for.
// A negative value means "not set".
class LayoutElement : public Behaviour {
public:
    LayoutElement() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    // GetSizes also skips an ignoring element's numbers, so they have no effect there while this
    // is on.
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool v) { ignoreLayout_ = v; }
    float minWidth() const { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; }
    float minHeight() const { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; }
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; }
    float flexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; }
    float flexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; }

    // By axis (0 horizontal, 1 vertical).
    float min(int axis) const { return axis == 0 ? minWidth_ : minHeight_; }
    float preferred(int axis) const { return axis == 0 ? preferredWidth_ : preferredHeight_; }
    float flexible(int axis) const { return axis == 0 ? flexibleWidth_ : flexibleHeight_; }

private:
    bool ignoreLayout_ = false;
    // Starts negative, not 0, because 0 is a real override: a minimum of 0 replaces a group's
    // computed 50, while -1 leaves the 50.
    float minWidth_ = -1.0f;
    float minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f;
    float preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f;
    float flexibleHeight_ = -1.0f;
};

}  // namespace engine
