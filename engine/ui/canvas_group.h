#pragma once

#include "engine/core/component.h"

namespace engine {

class Fields;

// Settings for a whole subtree: alpha multiplies into every graphic below; interactable false
// makes every selectable below non-interactable; blocksRaycasts false lets pointer events pass
// through the graphics below to whatever lies beneath. A group with ignoreParentGroups stops the
// effect of groups above it. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { receivesFrameCallbacks_ = false; }
    void Reflect(Fields& f);

    // 0..1 (data may hold any number).
    float alpha() const { return alpha_ < 0 ? 0 : (alpha_ > 1 ? 1 : alpha_); }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // The combined effect of the groups on an object and above it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Of(const GameObject& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
