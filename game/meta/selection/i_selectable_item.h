#pragma once

namespace engine {
class Transform;
}

namespace Orvik::UI {

// One slot of a paged selection grid: an ability or superpower, the none slot or a placeholder.
class ISelectableItem {
public:
    virtual ~ISelectableItem() = default;
    virtual engine::Transform* Transform() = 0;
    virtual bool Selected() const = 0;
    virtual void SetSelected(bool value) = 0;
    virtual void Refresh() = 0;
};

}  // namespace Orvik::UI
