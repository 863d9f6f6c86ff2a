#pragma once

namespace engine {
class Transform;
}

namespace Orvik::RuntimeFlow {

// An ability with a 3D preview of its own on the abilities screen; `trans` is the preview hero.
class IPreviewable {
public:
    virtual ~IPreviewable() = default;
    virtual void PlayPreview(engine::Transform& trans) = 0;
    virtual void CleanUpPreview() = 0;
    // Seconds.
    virtual float PreviewTime() const = 0;
    virtual void SetPreviewTime(float value) = 0;
};

}  // namespace Orvik::RuntimeFlow
