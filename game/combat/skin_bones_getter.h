#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/component.h"

// Editor-time: lists the bone names of the skinned renderer on its own object, for skin records.
class SkinBonesGetter : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("bones", bones); }

    // The names of the renderer's bones in its bone order (empty without a renderer).
    void GetBones();

    std::vector<std::string> bones;
};
