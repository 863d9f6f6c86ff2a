#pragma once

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

// A circle telegraph where a throw will land; its owner makes, sizes and removes it.
class RadiusAim : public engine::Behaviour {
public:
    void Reflect(engine::Fields& f) { f("_radiusRoot", _radiusRoot); }

    // The local x and z scale of the root; its y scale stays.
    void SetRadius(float value) {
        engine::Transform* root = _radiusRoot.get();
        if (!root) return;
        root->SetLocalScale({value, root->localScale().y, value});
    }

    engine::Ref<engine::Transform> _radiusRoot;
};
