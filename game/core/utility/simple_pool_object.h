#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/core/utility/i_pool_object.h"

// The pool's own IPoolObject, added to copies of templates that carry none.
class SimplePoolObject : public engine::Behaviour, public IPoolObject {
public:
    engine::GameObject* Template() const override { return _template.get(); }
    void SetTemplate(engine::GameObject* objectTemplate) override { _template = objectTemplate; }
    engine::Transform* transform() const override { return Behaviour::transform(); }
    void ReturnToPool() override;

private:
    engine::Ref<engine::GameObject> _template;
};
