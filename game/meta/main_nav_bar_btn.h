#pragma once

#include <cstdint>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Orvik::UI {

// One slot of the navigation bar: a locked look (lock and a label naming the level to reach) or
// an unlocked one, a notification badge drawn on a canvas of its own, and a place for the
// tutorial's finger. The buttons of the features derive from it; the base decides nothing: its
// OnShow and OnClick do nothing, so a plain slot keeps the look its template gives it.
//
// A subclass's OnShow picks the state with SetState; its SetState calls this one first and then
// fills _lockedText when locked; its OnClick does nothing while UIManager::inputAllowed is false.
class MainNavBarBtn : public engine::Behaviour {
public:
    enum class State : int { Locked = 10, Unlocked = 20, None = 1000 };
    ENGINE_ENUM_NAMES_FRIEND(State, Locked, Unlocked, None)

    void Reflect(engine::Fields& f);

    void Awake() override;

    // The slot's column on the bar; its button joins the main-menu buttons that lock together.
    void Init(int index);
    // The click handler is attached exactly while the state is not Locked. The same state again
    // changes nothing.
    virtual void SetState(State state);
    void ShowNotification(bool show);
    // The tutorial raised the button above its blackout at that sorting order: the badge goes
    // above it, and back when the highlight ends.
    virtual void OnFTUEShown(int rootSortingOrder);
    virtual void OnFTUEHidden();
    virtual void OnShow() {}
    virtual void OnClick() {}

    State state() const { return _state; }

    engine::Ref<engine::GameObject> _lockedState;
    engine::Ref<engine::GameObject> _unlockedState;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Text> _lockedText;
    engine::Ref<engine::GameObject> _notification;
    int _notificationSortingOrder = 0;
    engine::Vector2 _ftueFingerPosition{0, 0};
    int buttonIndex = 0;

protected:
    State _state = State::None;

private:
    void SetBadgeOrder(int order);

    // The listener OnClick is attached as; 0 while none is.
    uint64_t clickListener_ = 0;
};

}  // namespace Orvik::UI
