#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class Transform;

// A mesh bent by bones (no skinning is computed headless) with blend-shape weights (0..100).
class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
    std::vector<Transform*> bones() const;
    void SetBones(const std::vector<Transform*>& bones);
    Transform* rootBone() const { return rootBone_.get(); }
    void SetRootBone(Transform* bone) { rootBone_ = bone; }
    // Bounds in the root bone's frame (the renderer's own without one).
    Bounds localBounds;
    bool updateWhenOffscreen = false;

    // Weights by blend-shape index. An index the mesh does not have is an error line and is
    // ignored (a mesh that names no blend shapes takes any index from 0).
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    Bounds bounds() const override;
    // the renderer's, then bones, rootBone, blendShapeWeights
    void Reflect(Fields& f);

private:
    Ref<Mesh> mesh_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    std::vector<float> weights_;
};

}  // namespace engine
