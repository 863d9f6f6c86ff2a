#pragma once

namespace engine {
class Transform;
}

namespace Orvik::RuntimeFlow {

// The source of a hit. Implemented by engine components, so engine::Ref<IAttacker> can hold one;
// receivers read its position for the hit's direction and test its concrete class.
class IAttacker {
public:
    virtual ~IAttacker() = default;
    virtual engine::Transform* transform() const = 0;
};

}  // namespace Orvik::RuntimeFlow
