#include "game/enemies/tall_object.h"

#include "engine/core/transform.h"

void TallObject::Start() {
    spotEnemies = {&leftSpotEnemy, &rightSpotEnemy};
}

float TallObject::X() const {
    return transform()->position().x;
}
