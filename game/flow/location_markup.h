#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// A marker on street chunks.
class LocationMarkup : public engine::Behaviour {};

// The docks' marker: the bridge of the chunk, which the shark-head boss looks for.
class Location02Markup : public LocationMarkup {
public:
    void Reflect(engine::Fields& f) { f("Bridge", Bridge); }

    engine::Ref<engine::Transform> Bridge;
};
