/*
 * Base behaviour of drawable components: joining the draw list, visibility and material slots.
 * Slots refer to materials without owning them; the shared accessors read and write them as they
 * are, while material and materials first swap in private copies held in owned_.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/geometry_utility.h"
#include "engine/render/render_system.h"

namespace engine {

Renderer::~Renderer() = default;

void Renderer::OnEnable() {
    detail::RenderSystem::Get().AddDrawn(*this, drawnSlot_);
}

void Renderer::OnDisable() {
    // Find is used because Get would throw if no Application is left; without a system there is no
    // list to leave.
    if (auto* system = detail::RenderSystem::Find()) system->RemoveDrawn(drawnSlot_);
}

void Renderer::Reflect(Fields& f) {
    f("sortingOrder", sortingOrder_);
    f("sortingLayerName", sortingLayerName_);
    f("shadowCastingMode", shadowCastingMode_);
    f("receiveShadows", receiveShadows_);
    f("sharedMaterials", slots_);
}

Bounds Renderer::bounds() const {
    // A box of zero size, so a visibility test against it tests a single point.
    return Bounds(transform()->position(), Vector3(0));
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Bounds b = bounds();
    // One camera whose frustum touches the bounds is enough; objects in between are not
    // considered.
    for (Camera* camera : Camera::allCameras())
        if (GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*camera), b)) return true;
    return false;
}

// Returns the slot's material if this renderer already owns it, else copies it and points the slot
// at the copy. A slot holding "Wood" becomes "Wood (Instance)", and the next call returns that
// same copy; an empty slot gets a new "Default-Material (Instance)".
Material* Renderer::OwnCopy(size_t slot) {
    if (slot >= slots_.size()) slots_.resize(slot + 1);
    Material* current = slots_[slot].get();
    for (auto& m : owned_)
        if (m.get() == current) return current;
    std::unique_ptr<Material> copy =
        current ? std::make_unique<Material>(*current) : std::make_unique<Material>();
    copy->SetName((current ? current->name() : std::string("Default-Material")) + " (Instance)");
    Material* raw = copy.get();
    owned_.push_back(std::move(copy));
    slots_[slot] = raw;
    return raw;
}

Material* Renderer::material() {
    return OwnCopy(0);
}

void Renderer::SetMaterial(Material* material) {
    // Makes no copy here; a later material() call does, unless this renderer already owns the
    // material.
    SetSharedMaterial(material);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    // Reading the list gives each slot its own copy; with no slots it stays empty, whereas
    // material() creates slot 0.
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

Material* Renderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_[0].get();
}

void Renderer::SetSharedMaterial(Material* material) {
    // Only slot 0 changes; further slots keep their materials.
    if (slots_.empty()) slots_.resize(1);
    slots_[0] = material;
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (auto& s : slots_) out.push_back(s.get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    // The slot count becomes the list's length, and a null entry still takes a slot.
    slots_.clear();
    for (Material* m : materials) slots_.emplace_back(m);
}

}  // namespace engine
