/*
 * Holds the references and stored state of a ring widget and names them for reflection; assigning
 * the state field directly does not switch the look objects.
 */
#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace Orvik::UI {

// A ring with a locked and an unlocked look; both ring images fill together.
class RadialProgress : public engine::Behaviour {
public:
    // The numbers are explicit, so reordering the names does not change them.
    enum class State : int { Locked = 10, Unlocked = 20, None = 1000 };
    ENGINE_ENUM_NAMES_FRIEND(State, Locked, Unlocked, None)

    void Reflect(engine::Fields& f) {
        f("_lockedState", _lockedState);
        f("_unlockedState", _unlockedState);
        f("_progress", _progress);
        f("_lockedProgress", _lockedProgress);
        f("_state", _state);
    }

    // Reads _progress alone, so it returns 0 when only the locked image is assigned.
    float GetProgress() const;
    void SetProgress(float progress);
    void SetState(State state);

    engine::Ref<engine::GameObject> _lockedState;
    engine::Ref<engine::GameObject> _unlockedState;
    engine::Ref<engine::Image> _progress;
    engine::Ref<engine::Image> _lockedProgress;
    State _state = State::Unlocked;
};

}  // namespace Orvik::UI
