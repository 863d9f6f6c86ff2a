#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/health.h"
#include "game/ui/i_world_ui.h"

namespace Orvik::FX {
class HealDig;
}

namespace Orvik::UI {

// A bar over a world point: it follows its target at an offset and fills by the health's current
// value against its maximum. The fill moves at once (0.1 s); a pale ghost fill behind it follows
// once the health has stayed unchanged for ghostFillDuration of fixed steps, at once on the
// fourth change below full, and at once while the bar is hidden. Its tweens run on game time.
class HealthBar : public engine::Behaviour, public IWorldUI {
public:
    void Reflect(engine::Fields& f) {
        f("_fill", _fill);
        f("_ghostFill", _ghostFill);
        f("_label", _label);
        f("_selfName", _selfName);
        f("_offset", _offset);
        f("_shield", _shield);
        f("_fist", _fist);
        f("_healIndicatorOffset", _healIndicatorOffset);
        f("_healIndicatorOffset2", _healIndicatorOffset2);
        f("_healIndicator", _healIndicator);
        f("ghostFillDuration", ghostFillDuration);
        f("ghostFillFollowDelay", ghostFillFollowDelay);
        f("IsSmoothMove", IsSmoothMove);
        f("IsFirst", IsFirst);
    }

    // The health must live as long as the target (the target's own stat), or be untracked before
    // it goes; a bar whose target is gone does nothing. Both fills jump to the value last shown,
    // the label shows it too.
    HealthBar* Track(engine::Transform* target, engine::Vector3 offset, ::Health* health, bool isHardEnemy);
    // The same, with the armour icon shown exactly when the armour is above 0.
    HealthBar* Track(engine::Transform* target, engine::Vector3 offset, ::Health* health, ::Parametr* armor);
    // Forgets the health (and armour): the bar stays as it is and does nothing from then on.
    void Untrack();

    void Process(engine::Camera* camera, HPOverlay& overlay) override;
    void OnDestroy() override;

    // Shows or hides the bar's object.
    void SetActive(bool active) { gameObject()->SetActive(active); }
    void ShowShield();
    void HideShield();
    // Shown only with a name and in the A/B group that names its fighters.
    void SetSelfName(const std::string& name);
    // A heal number at the heal offset: the one showing starts over, else one from the pool.
    void DigHealth(float amount);

    engine::Transform* Target() const { return _target.get(); }
    engine::Vector3 Offset() const { return _offset; }
    ::Health* BoundHealth() const { return _health; }

    engine::Ref<engine::RectTransform> _fill;
    engine::Ref<engine::RectTransform> _ghostFill;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Text> _selfName;
    engine::Vector3 _offset{0, 0, 0};
    engine::Ref<engine::GameObject> _shield;
    engine::Ref<engine::GameObject> _fist;
    engine::Vector3 _healIndicatorOffset{0, 0, 0};
    engine::Vector3 _healIndicatorOffset2{0, 0, 0};
    engine::Ref<engine::GameObject> _healIndicator;
    float ghostFillDuration = 0.3f;     // seconds of fixed steps
    float ghostFillFollowDelay = 1.2f;  // kept for the data; the wait is ghostFillDuration
    bool IsSmoothMove = false;
    bool IsFirst = true;
    // The absorbing shield sets it while its pool bar stands above this one.
    bool needToSetOffset2 = false;

    std::vector<engine::Ref<Orvik::FX::HealDig>> digs;
    float _value = 0;  // the health last shown
    float _ghostFillTimer = 0;
    int hit = 0;  // changes below full since the ghost last followed
    float targetHP = 1;
    engine::RoutineHandle GFDRoutine;

private:
    void Bind(engine::Transform* target, engine::Vector3 offset, ::Health* health);
    void GhostFill();
    engine::Routine GhostFillDelay();
    static void SetFraction(engine::RectTransform* rect, float fraction);

    engine::Ref<engine::Transform> _target;
    ::Health* _health = nullptr;
    ::Parametr* _armor = nullptr;
    engine::Tween fillTween_;
    engine::Tween ghostTween_;
    // One placement tween, retargeted each frame while the bar glides.
    engine::Tween moveTween_;
};

}  // namespace Orvik::UI
