#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/ref.h"
#include "engine/math/geometry.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"

namespace engine {

class Fields;

enum class ShadowCastingMode : int { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
ENGINE_ENUM_NAMES(ShadowCastingMode, Off, On, TwoSided, ShadowsOnly)

// Something the front end draws with materials. `material()` gives the renderer its own copy of
// the shared material on first access (named "<name> (Instance)"), after which the shared slot
// holds that copy too; `sharedMaterial` is the asset itself, shared with every user. Its on/off
// switch is the Behaviour one (so data and data events can switch it); it has no frame callbacks.
class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // Enabled, active, and inside the view of an enabled camera.
    bool isVisible() const;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void SetShadowCastingMode(ShadowCastingMode mode) { shadowCastingMode_ = mode; }
    bool receiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool receive) { receiveShadows_ = receive; }

    // The first slot's own copy (made on first access; a fresh material when the slot is empty).
    Material* material();
    // Puts the material in the first slot as it is (no copy).
    void SetMaterial(Material* material);
    // Own copies of every slot.
    std::vector<Material*> materials();
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);

    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }

    // sortingOrder, sortingLayerName, shadowCastingMode, receiveShadows, sharedMaterials
    void Reflect(Fields& f);

    // Join and leave the drawn list; a renderer kind that overrides them calls these.
    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() { receivesFrameCallbacks_ = false; }

private:
    Material* OwnCopy(size_t slot);
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    std::vector<Ref<Material>> slots_;
    std::vector<std::unique_ptr<Material>> owned_;
    MaterialPropertyBlock block_;
    int drawnSlot_ = -1;
};

}  // namespace engine
