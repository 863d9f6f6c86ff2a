#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace Orvik::Data {

// The look of one skin rarity: its tab, card style and unlock effect.
class SkinRarityData {
public:
    enum class Rarity : int { COMMON = 0, RARE = 10, EPIC = 20, VIP = 30 };
    ENGINE_ENUM_NAMES_FRIEND(Rarity, COMMON, RARE, EPIC, VIP)

    void Reflect(engine::Fields& f) {
        f("rarity", rarity);
        f("rarityString", rarityString);
        f("rarityStringOnSkinsScreen", rarityStringOnSkinsScreen);
        f("selectedTabTitleColor", selectedTabTitleColor);
        f("deselectedTabTitleColor", deselectedTabTitleColor);
        f("rarityStringColor", rarityStringColor);
        f("rarityFrameColor", rarityFrameColor);
        f("includedInChinese", includedInChinese);
    }

    Rarity rarity = Rarity::COMMON;
    std::string rarityString;               // localisation key of the rarity name
    std::string rarityStringOnSkinsScreen;  // key of the rarity's tab title
    engine::Color selectedTabTitleColor = engine::Color::white;
    engine::Color deselectedTabTitleColor = engine::Color::white;
    engine::Color rarityStringColor = engine::Color::white;
    engine::Color rarityFrameColor = engine::Color::white;
    bool includedInChinese = true;
};

// A hero skin. Sprites, meshes and materials are named by their resource path.
class SkinData {
public:
    // Hero skins; stored as numbers. From 700 up they are VIP skins.
    enum class ItemID : int {
        STANDARD = 0,
        BLACK = 20,
        PUNK = 30,
        BOXER = 40,
        METALHEAD = 50,
        FIREFIGHTER = 60,
        PIRATE = 70,
        LUMBERJACK = 80,
        EL_BURRITO = 90,
        SAMURAI = 100,
        DOCTOR = 110,
        VIKING = 120,
        MECHANIC = 130,
        SURFER = 140,
        CHEF = 150,
        QUATERBACK = 160,
        LUCHADOR = 170,
        RUSSIAN = 180,
        DETECTIVE = 190,
        NINJA = 200,
        COWBOY = 210,
        ZOMBIE = 220,
        CLOWN = 230,
        KUNG_FU_FIGHTER = 240,
        GLADIATOR = 250,
        BASKETBALL_PLAYER = 260,
        SKATER = 270,
        ROCKSTAR = 280,
        VIP_CYBER_BRAIN = 700,
        VIP_MONKEY_FIGHTER = 701,
        VIP_DRAGON_KNIGHT = 702,
        VIP_SHADOW = 703,
        VIP_DEAD_ASTRONAUT = 704,
        VIP_ROBOT = 705,
        VIP_WOLF = 706,
        VIP_GOLDEN_HERO = 707,
    };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, STANDARD, BLACK, PUNK, BOXER, METALHEAD, FIREFIGHTER, PIRATE, LUMBERJACK,
                             EL_BURRITO, SAMURAI, DOCTOR, VIKING, MECHANIC, SURFER, CHEF, QUATERBACK,
                             LUCHADOR, RUSSIAN, DETECTIVE, NINJA, COWBOY, ZOMBIE, CLOWN, KUNG_FU_FIGHTER,
                             GLADIATOR, BASKETBALL_PLAYER, SKATER, ROCKSTAR, VIP_CYBER_BRAIN,
                             VIP_MONKEY_FIGHTER, VIP_DRAGON_KNIGHT, VIP_SHADOW, VIP_DEAD_ASTRONAUT, VIP_ROBOT,
                             VIP_WOLF, VIP_GOLDEN_HERO)

    void Reflect(engine::Fields& f) {
        f("Icon", Icon);
        f("itemId", itemId);
        f("rarity", rarity);
        f("mesh", mesh);
        f("materials", materials);
        f("previewMaterials", previewMaterials);
        f("levelToUnlock", levelToUnlock);
        f("adsToUnlock", adsToUnlock);
        f("coinsToUnlock", coinsToUnlock);
        f("showAfterLevelCompletion", showAfterLevelCompletion);
        f("attachedObjects", attachedObjects);
        f("previewAttachedObjects", previewAttachedObjects);
        f("inApp", inApp);
        if (engine::ReadContext* ctx = f.reading()) CheckAttachedObjects(*ctx);
    }
    ItemID Key() const { return itemId; }

    bool showLevelToUnlock() const { return levelToUnlock > 0; }
    bool unlockedForAds() const { return adsToUnlock > 0; }
    bool anyAttachedObject() const { return !attachedObjects.empty(); }
    bool anyPreviewAttachedObject() const { return !previewAttachedObjects.empty(); }

    // The mesh `mesh` names: a primitive's name ("Capsule") gives that primitive, any other name
    // the application's shared mesh of that name.
    engine::Mesh* SharedMesh() const;
    // The materials `materials` names: an asset path ("materials/Hero/punk") gives that material
    // asset, any other name the application's shared material of that name.
    std::vector<engine::Material*> SharedMaterials() const;
    // The same for `previewMaterials`, the set the menu's preview stage wears.
    std::vector<engine::Material*> SharedPreviewMaterials() const;

    std::string Icon;
    ItemID itemId = ItemID::STANDARD;
    SkinRarityData::Rarity rarity = SkinRarityData::Rarity::COMMON;
    std::string mesh;
    std::vector<std::string> materials;
    std::vector<std::string> previewMaterials;
    int levelToUnlock = 0;  // completion level; 0 for none
    int adsToUnlock = 0;    // rewarded videos; 0 when videos cannot unlock it
    int coinsToUnlock = 0;
    // Offered on the win screen when its unlock level is reached.
    bool showAfterLevelCompletion = false;
    std::vector<engine::Ref<engine::GameObject>> attachedObjects;
    std::vector<engine::Ref<engine::GameObject>> previewAttachedObjects;
    bool inApp = false;

private:
    // Refuses extra objects whose template carries no SkinAttachedObject.
    void CheckAttachedObjects(engine::ReadContext& ctx);
};

}  // namespace Orvik::Data
