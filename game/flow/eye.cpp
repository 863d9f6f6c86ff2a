#include "game/flow/eye.h"

#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "game/core/time_manager.h"

void Eye::Setup() {
    TimeManager::Instance()->SetTimeScale(this, 1.0f);
}

engine::Transform* Eye::BeginProxy() {
    engine::GameObject* proxy = engine::GameObject::Create("[Eye Proxy]");
    proxy->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    _proxy = proxy->transform();
    return proxy->transform();
}

engine::Vector3 Eye::GetShake() const {
    const Shake* strongest = nullptr;
    float longest = 0.0f;
    for (const Shake* s : shakes) {
        if (!s) continue;
        const float length = engine::SqrMagnitude(s->Position);
        if (!strongest || length > longest) {
            strongest = s;
            longest = length;
        }
    }
    return strongest ? strongest->Position : engine::Vector3Zero;
}

void Eye::LateUpdate() {
    if (engine::Transform* proxy = _proxy.get()) {
        transform()->SetPositionAndRotation(proxy->position() + GetShake(), proxy->rotation());
    } else if (engine::Transform* target = _target.get()) {
        transform()->SetPosition(target->position() + GetShake());
    }
}
