#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/asset_ref.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "game/core/utility/singleton.h"
#include "game/data/laboratory_item_data.h"
#include "game/meta/herobase/laboratory_item.h"

class CharacterHeroBase;

namespace engine {
class ReadContext;
}

// The hero base: a 3D room of the menu scene, below the street, in which the player builds and
// upgrades items with tokens. It shows and hides the room (taking the level's objects and the
// camera while shown), builds the room model of every built item from the saved levels, plays the
// hero model's idle at each built item in turn, and opens the base's UI.
//
// The table's records stand in id order and _itemsSettings holds one entry per record; the menu
// scene refuses to load otherwise, as it does for a WEAPONS item with more levels than the hero
// model has sticks. The hero model loads when the room first builds it, and is refused there (or
// by the whole-tree check) when its controller lacks an idle clip.
class Laboratory : public Singleton<Laboratory> {
public:
    using ItemID = Orvik::Data::LaboratoryItemData::ItemID;

    // Where one item's model, buttons and hero model stand, and the names of its idle.
    struct LaboratoryItemSettings {
        void Reflect(engine::Fields& f) {
            f("_itemPoint", _itemPoint);
            f("_buttonPoint", _buttonPoint);
            f("_characterPoint", _characterPoint);
            f("_idleAnimClipName", _idleAnimClipName);
            f("_idleAnimStateName", _idleAnimStateName);
            f("_idleAnimObjectStateName", _idleAnimObjectStateName);
        }
        engine::Ref<engine::Transform> _itemPoint;
        engine::Ref<engine::Transform> _buttonPoint;
        engine::Ref<engine::Transform> _characterPoint;
        std::string _idleAnimClipName;
        std::string _idleAnimStateName;
        std::string _idleAnimObjectStateName;
    };

    // The saved key that is 0 (or absent) until the base's UI first opens.
    static constexpr const char* kFirstTimeKey = "LABORATORY_FIRST_TIME2";
    // The hero model has one stick per WEAPONS level above 0.
    static constexpr int kStickCount = 3;

    void Reflect(engine::Fields& f);

    void Setup() override { _timer = 0; }
    // The idle routine.
    void Update() override;

    // The room on screen without UI: the level's objects off, the camera at _cameraPoint.
    void Show();
    // Builds the room items and brings up the base's composition; the first time ever after the
    // shell has dissolved in.
    void ShowUI();
    // The room off screen; the level's objects and enemies back, the camera back on the hero.
    void Hide();
    // The item's model replaced by the one of its new saved level, with a dissolve.
    void UpdateRoomItem(ItemID item);

    // Whether the item's build button may be placed: every term of every group holding it holds.
    static bool UnlockAvailable(ItemID item);
    // One token into the item (a tap of its build or upgrade button): nothing while UI input is
    // off or without tokens. The balance drops and is saved; on the last token of the level's
    // price the item levels up and "Base_room_upgrade" is sent. The laboratory status is saved.
    // True when the item levelled up.
    static bool InvestToken(ItemID item);
    // True when the base's UI has never been opened; marks it opened on every call.
    static bool IsFirstTime();
    // The point of the UI root canvas over a world point; z 0.
    static engine::Vector3 WorldPosToCanvasPos(engine::Vector3 world);

    // Editor data.
    engine::AssetRef<CharacterHeroBase> _characterPfb;
    float _fieldOfView = 75;
    float _showUIDelay = 1;  // seconds from the items to the UI on the first visit
    engine::Ref<engine::Transform> _cameraPoint;
    engine::Ref<LaboratoryItem> _laboratoryRoom;
    std::map<ItemID, LaboratoryItemSettings> _itemsSettings;
    engine::Ref<engine::Transform> _tokenRoot;
    float characterDissolveDuration = 0.3f;
    engine::Ref<engine::Camera> tokenCamera;
    float standardFoV = 60;

    // Run time.
    std::map<ItemID, engine::Ref<LaboratoryItem>> _sections;
    engine::Ref<CharacterHeroBase> _labCharacter;
    float _timer = 0;
    float _animDuration = 0;
    bool _animating = false;
    bool dissolving = false;
    int animIndex = 0;
    bool _shown = false;

private:
    void CreateRoomItems();
    void CreateCharacter(engine::Vector3 position);
    void SelectAnimation();
    int GetNewItemIndexForIdleAnim();
    void StartIdle();
    // The new model of the item's saved level under its point, the stick of the level added for
    // WEAPONS; the previous one is left to the caller. Null at level 0.
    LaboratoryItem* CreateSection(ItemID item);
    // SetItemUIPos of the base screen over the item's button point.
    void PlaceButtons(ItemID item);
    // The stick weapon of a WEAPONS level (1 to 3) on the hero model, or null.
    engine::GameObject* Stick(int level) const;
    bool IsBuilt(ItemID item) const;
    int BuiltCount() const;
    const LaboratoryItemSettings& Settings(ItemID item) const;
    // The deferred check of the room data against the table, and of the hero model when it loads.
    void CheckData(engine::ReadContext& ctx);
};

// Compiled once, in laboratory.cpp, not again in every unit that asks for the service.
extern template class Singleton<Laboratory>;
