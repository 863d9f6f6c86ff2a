#pragma once

#include <string>

namespace engine {

// A snapshot of a layer's state. Default-constructed (all zero) when there is none.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // "Layer.State"
    int shortNameHash = 0;  // "State"
    int tagHash = 0;
    float normalizedTime = 0.0f;  // whole part: completed passes; keeps growing after the end
    float length = 0.0f;          // the clip's length in seconds
    float speed = 1.0f;
    float speedMultiplier = 1.0f;
    bool loop = false;
    std::string name;  // the state's short name

    // True for the short name or the "Layer.State" path.
    bool IsName(const std::string& name) const;
    bool IsTag(const std::string& tag) const;
};

// The transition a layer is in.
struct AnimatorTransitionInfo {
    float normalizedTime = 0.0f;  // 0 at the start, 1 at the end
    float duration = 0.0f;        // seconds
    int destinationHash = 0;      // full path hash of the target state
};

}  // namespace engine
