#pragma once

#include <array>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "game/enemies/spot.h"
#include "game/flow/world.h"

// A raised platform in a chunk: a span of the ground profile of its own, with a jump path at each
// side for the hero and one for the enemies. A jump zone is the open x-interval between a side's
// two bounds (world x); the hero's zones reach one unit further out at each end than its paths.
class TallObject : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) {
        f("leftSpotHero", leftSpotHero);
        f("rightSpotHero", rightSpotHero);
        f("leftSpotEnemy", leftSpotEnemy);
        f("rightSpotEnemy", rightSpotEnemy);
    }

    void Start() override;
    // A chunk placed again from the pool stands elsewhere: its spots look their spans up anew.
    void OnEnable() override;
    // Hands the ends of the enemy spots to the enemies that have come within two radii of them.
    // A spot's two spans are looked up on its first frame, which assigns nothing.
    void Update() override;

    float leftHeroGroundBound() const { return X() + First(leftSpotHero) - 1.0f; }
    float leftHeroTallBound() const { return X() + Last(leftSpotHero) + 1.0f; }
    float rightHeroGroundBound() const { return X() + First(rightSpotHero) + 1.0f; }
    float rightHeroTallBound() const { return X() + Last(rightSpotHero) - 1.0f; }
    float leftEnemyGroundBound() const { return X() + First(leftSpotEnemy); }
    float leftEnemyTallBound() const { return X() + Last(leftSpotEnemy); }
    float rightEnemyGroundBound() const { return X() + First(rightSpotEnemy); }
    float rightEnemyTallBound() const { return X() + Last(rightSpotEnemy); }

    // The enemies' two spots, left then right; set on start.
    const std::array<Spot*, 2>& SpotEnemies() const { return spotEnemies; }

    Spot leftSpotHero;
    Spot rightSpotHero;
    Spot leftSpotEnemy;
    Spot rightSpotEnemy;

private:
    // The street the platform stands in: the one its chunk belongs to, else the running level's.
    World* Street() const;
    // Gives the end of `spot` over `span` to the first queue's candidate past `point` by two
    // radii: from the left (`fromLeft`, the queue's front when it faces right) or from the right.
    void AssignEnd(Spot& spot, World::VerticalDomain& span, float point, bool fromLeft);
    float X() const;
    // The x of a path's first and last point; 0 for a path without points.
    static float First(const Spot& spot) { return spot.FlyPoints.empty() ? 0.0f : spot.FlyPoints.front().x; }
    static float Last(const Spot& spot) { return spot.FlyPoints.empty() ? 0.0f : spot.FlyPoints.back().x; }

    std::array<Spot*, 2> spotEnemies{nullptr, nullptr};
};

// A marker on the props of a jump spot; it does nothing.
class SpotPoint : public engine::Behaviour {};
