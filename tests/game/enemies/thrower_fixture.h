#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/find.h"
#include "game/enemies/red_area_controller.h"
#include "tests/game/enemies/melee_fixture.h"

// The throwers' level: the melee street, with a platform put in where a test needs one, and
// lookups of the projectiles in play.
class ThrowerFixture : public MeleeFixture {
protected:
    // A raised span from `left` to `right` (street again from there).
    void AddPlatform(float left, float right, float height) {
        auto& spans = location->World()->_verticalDomains;
        auto platform = std::make_shared<World::VerticalDomain>();
        platform->leftBound = left;
        platform->height = height;
        platform->IsGround = false;
        auto street = std::make_shared<World::VerticalDomain>();
        street->leftBound = right;
        spans.push_back(platform);
        spans.push_back(street);
    }
    // The x positions of the live projectiles of type T, lowest first.
    template <class T>
    static std::vector<float> Xs() {
        std::vector<float> xs;
        for (T* p : engine::FindObjectsOfType<T>()) xs.push_back(p->transform()->position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    bool HasRangeOf(const engine::Object& owner) const {
        return hero->TossForbidden().count(owner.GetInstanceID()) > 0;
    }
    static size_t Zones() { return RedAreaController::Instance()->Areas.Count(); }
    // A grenade or rocket thrower of that kind at x, set to throw as soon as it has a target.
    template <class T>
    T* Launcher(ItemID kind, float x) {
        thrower = MakeKind(kind, x);
        T* ai = thrower->GetComponent<T>();
        ai->_durationCooldownFirstAttack = 0;
        return ai;
    }
    // Seconds of frames at the fixture's 1/60 s.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

    Enemy* thrower = nullptr;
};
