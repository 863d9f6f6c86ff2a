/*
 * Keeps a group of enemies ordered by distance to the hero and brings those outside the camera's
 * view back towards it. Adding or removing an enemy drops destroyed members and sorts again.
 * PullupEnemies makes two passes: the first puts unseen members on a static list shared by the
 * layers, the second steers this layer's entries on it until their AI is in the Wait state.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy.h"

namespace Orvik::RuntimeFlow {

namespace {

// The unit box moved onto each member for the view test.
constexpr engine::Vector3 kBoundSize{1, 1, 1};

// The function-local static is built once, at the first call. The list outlives the layers, so
// entries could otherwise carry over from one run to the next.
void ResetContainersBetweenRuns() {
    static engine::StaticReset reset{[] { Character::Layer::_containers.clear(); }};
}

}  // namespace

Character::Layer::Layer(int direction, int index, Enemy* enemy) : direction(direction), index(index) {
    enemies.push_back(enemy);
    if (::Runtime* runtime = ::Runtime::Instance()) location = runtime->CurrentLocation();
}

// Every member must be alive, since the comparison dereferences both sides. Enemies at equal
// distance keep their order.
void Character::Layer::Sort() {
    Location* level = location.get();
    Character* hero = level ? level->Character() : nullptr;
    if (!hero) return;
    std::stable_sort(enemies.begin(), enemies.end(),
                     [hero](const engine::Ref<Enemy>& a, const engine::Ref<Enemy>& b) {
                         return a->DistanceTo(hero) < b->DistanceTo(hero);
                     });
}

void Character::Layer::AddAndSort(Enemy* enemy) {
    std::erase_if(enemies, [](const engine::Ref<Enemy>& e) { return !e; });
    enemies.push_back(enemy);
    // A null enemy would read as destroyed in the sort.
    std::erase_if(enemies, [](const engine::Ref<Enemy>& e) { return !e; });
    Sort();
}

void Character::Layer::RemuveAndSort(Enemy* enemy) {
    std::erase_if(enemies, [enemy](const engine::Ref<Enemy>& e) { return !e || e.get() == enemy; });
    Sort();
}

bool Character::Layer::PullupEnemies(engine::Camera* camera, engine::Transform* transform) {
    ResetContainersBetweenRuns();
    if (!camera || !transform) return false;
    const engine::Vector3 anchor(transform->position().x, 0, 0);
    const std::array<engine::Plane, 6> planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
    bool result = false;

    const auto members = enemies;
    for (const auto& member : members) {
        Enemy* enemy = member.get();
        if (!enemy) continue;
        const engine::Bounds bound(enemy->Position(), kBoundSize);
        if (engine::GeometryUtility::TestPlanesAABB(planes, bound)) {
            // A visible member leaves the list, and destroyed or dead entries go with it,
            // whichever layer added them.
            std::erase_if(_containers, [enemy](const Container& c) {
                return !c.enemy || c.enemy.get() == enemy || c.enemy->IsDead();
            });
            result = true;
        } else if (std::none_of(_containers.begin(), _containers.end(),
                                [enemy](const Container& c) { return c.enemy.get() == enemy; })) {
            // With the anchor at x 5, an unseen enemy at x 12 is recorded with 7 + 4 = 11. The
            // second pass uses that as a ceiling: 6 away gives 6, 15 away gives 11.
            _containers.push_back({enemy, std::abs(enemy->Position().x - anchor.x) + 4});
        }
    }

    for (size_t i = 0; i < _containers.size();) {
        Enemy* enemy = _containers[i].enemy.get();
        // Entries of other layers stay in the list untouched.
        const bool ours =
            enemy && std::any_of(enemies.begin(), enemies.end(),
                                 [enemy](const engine::Ref<Enemy>& e) { return e.get() == enemy; });
        AI* ai = ours ? enemy->AI() : nullptr;
        if (!ai) {
            ++i;
            continue;
        }
        const float d = std::min(_containers[i].distance, std::abs(enemy->Position().x - anchor.x));
        ai->ReturnToBounds(anchor, direction, d);
        ai->UpdatePosition(0);
        // Erasing moves the next entry into slot i, so i advances only when nothing is erased.
        if (ai->AIState() == AI::State::Wait)
            _containers.erase(_containers.begin() + static_cast<long>(i));
        else
            ++i;
    }
    return result;
}

}  // namespace Orvik::RuntimeFlow
