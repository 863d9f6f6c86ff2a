/*
 * Stores the bones, root bone and blend-shape weights of a skinned mesh and derives its world
 * bounds from a local box. The weight list grows on demand, so its length does not tell how many
 * shapes the mesh has.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/geometry_utility.h"

namespace engine {

void SkinnedMeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("bones", bones_);
    f("rootBone", rootBone_);
    f("blendShapeWeights", weights_);
}

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    for (auto& b : bones_) out.push_back(b.get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    bones_.clear();
    for (Transform* t : bones) bones_.emplace_back(t);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // An index that has no stored weight yet reads as 0, without an error.
    return index >= 0 && index < static_cast<int>(weights_.size()) ? weights_[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    Mesh* mesh = mesh_.get();
    const int count = mesh ? mesh->blendShapeCount() : 0;
    // With no mesh, or one without blend shapes, count is 0 and only the 0..1024 limit applies,
    // which also caps the resize below. With a count of 4, index 4 is rejected.
    if (index < 0 || (count > 0 && index >= count) || index > 1024) {
        Log::Error("SkinnedMeshRenderer: blend shape index " + std::to_string(index) +
                   " is out of range on '" + gameObject()->name() + "'");
        return;
    }
    if (index >= static_cast<int>(weights_.size())) weights_.resize(index + 1, 0.0f);
    weights_[index] = weight;
}

Bounds SkinnedMeshRenderer::bounds() const {
    // The box follows this frame alone; the other bones and the weights do not change it.
    const Transform* frame = rootBone_ ? rootBone_.get() : transform();
    return GeometryUtility::TransformBounds(*frame, localBounds);
}

}  // namespace engine
