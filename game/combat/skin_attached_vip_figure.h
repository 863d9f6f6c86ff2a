#pragma once

#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

// The face changer on the extra object of the VIP skin 703: one face at a time, each for its own
// time in game time; the first frame switches to the second face.
class SkinAttachedVipFigure : public engine::Behaviour {
public:
    // Data with fewer times than faces is refused when it loads.
    void Reflect(engine::Fields& f);

    void Update() override;

    std::vector<engine::Ref<engine::MeshRenderer>> faces;
    std::vector<float> timeToShow;  // seconds, one per face
    float time = 0;                 // seconds left for the current face
    int idx = 0;
};
