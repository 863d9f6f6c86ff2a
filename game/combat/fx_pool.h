#pragma once

#include <functional>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "game/core/utility/singleton.h"
#include "game/data/fx_type.h"

namespace Orvik::FX {

class FXItem;

// The scene's effect pool: maps each effect id to an object template and leaves the keeping of
// free copies to the object pool. Every play operation returns the live effect, or null (showing
// nothing) when no container has that id.
class FXPool : public Singleton<FXPool> {
public:
    // One registered effect. Its template loads at the effect's first play (a session plays a
    // handful of the effects the scene names) and must carry an FXItem (or a kind of it): one
    // without is refused there, or when the data loads while the whole tree is checked.
    struct Container {
        FXType type = FXType::None;
        engine::AssetRef<engine::GameObject> gameObject;
        void Reflect(engine::Fields& f);
    };

    void Reflect(engine::Fields& f) { f("_continers", _continers); }

    // Makes sure the object pool exists; no template is read and no copy made in advance.
    void Setup() override;

    // Under `parent` (kept in world placement) at world `position`; the rotation is not set.
    FXItem* Play(FXType type, engine::Vector3 position, engine::Transform* parent);
    // Under `parent` (the scene root for none) at that local position and rotation.
    FXItem* Play(FXType type, engine::Vector3 position, engine::Quaternion rotation,
                 engine::Transform* parent);
    // The same, started after `delay` seconds of scaled time.
    FXItem* Play(FXType type, engine::Vector3 position, engine::Quaternion rotation,
                 engine::Transform* parent, float delay);
    // At the scene root at that world position and rotation.
    FXItem* Play(FXType type, engine::Vector3 position, engine::Quaternion rotation);
    // Under `parent` at its origin.
    FXItem* Play(FXType type, engine::Transform* parent);

    // Hands the item back to the object pool at once; its particles end as it is switched off.
    void Push(FXItem* item);
    // Hands it back after `delay` seconds of scaled time, then calls onComplete (when set).
    void Push(FXItem* item, float delay, std::function<void()> onComplete);

    std::vector<Container> _continers;

private:
    // A live copy of the first container's template with that id, at the scene root; null for none.
    FXItem* Take(FXType type);
};

}  // namespace Orvik::FX

// Compiled once, in fx_pool.cpp, not again in every unit that asks for the service.
extern template class Singleton<Orvik::FX::FXPool>;
