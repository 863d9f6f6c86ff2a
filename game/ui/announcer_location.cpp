/*
 * Copies an announcer template, keeps the copy inactive for the delay and then starts its
 * animation at the asked speed. Play leaves the copy and the speed in _current and _speed, and
 * Launch picks them up from there when the delay is over. From then on the item polls its own
 * animator each update and destroys its object.
 */
#include "game/ui/announcer_location.h"

#include "engine/assets/instantiate.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

namespace Orvik::UI {

engine::Animator* AnnouncerLocationItem::Animator() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
    return _animator.get();
}

void AnnouncerLocationItem::Play(float speed) {
    engine::Animator* animator = Animator();
    if (!animator) return;
    animator->Play("Play");
    animator->SetSpeed(speed);
}

void AnnouncerLocationItem::Update() {
    engine::Animator* animator = Animator();
    if (!animator) return;
    const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    // The name is tested as well, so that another state that has reached 1 does not remove the
    // object.
    if (state.IsName("Play") && state.normalizedTime >= 1) engine::Destroy(gameObject());
}

void AnnouncerLocation::Play(engine::GameObject* announcerTemplate, float delay, float speed) {
    if (!announcerTemplate) return;
    engine::Transform* parent = transform()->childCount() > 0 ? transform()->GetChild(0) : transform();
    engine::GameObject* copy = engine::Instantiate(announcerTemplate, parent);
    auto* item = copy->GetComponent<AnnouncerLocationItem>();
    // Tested before _current is written, so a failed call leaves the earlier item in place.
    if (!item) {
        engine::Log::Error(engine::Format(
            "AnnouncerLocation: {0} has no AnnouncerLocationItem; nothing shown", announcerTemplate->name()));
        engine::Destroy(copy);
        return;
    }
    _current = item;
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
        rect->SetAnchorMin({AnchorOnHalf, AnchorOnHalf});
        rect->SetAnchorMax({AnchorOnHalf, AnchorOnHalf});
    }
    copy->SetActive(false);
    _speed = speed;
    // The string must match the name given to f.Method in Reflect.
    Invoke("Launch", delay);
}

void AnnouncerLocation::Launch() {
    AnnouncerLocationItem* item = _current.get();
    if (!item) return;
    item->gameObject()->SetActive(true);
    item->Play(_speed);
}

}  // namespace Orvik::UI
