#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/field_context.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_names.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"
#include "game/data/bone_type.h"
#include "game/data/location_data.h"
#include "game/data/optional_field.h"
#include "game/data/parametr.h"
#include "game/data/world_ui_key.h"

namespace Orvik::Data {

// An enemy kind of the enemies table: its template, bar, prop-hit response and hard-level stat
// factors; the nested types also describe the skins of the enemy-skins table. Meshes and
// materials are named by their resource path.
class EnemiesData {
public:
    // Enemy kinds; stored as numbers.
    enum class ItemID : int {
        Fighter = 0,
        Archer = 1,
        BigFighter = 2,
        MiddleFighter = 3,
        GrenadeThrower1 = 4,
        GrenadeThrower3 = 5,
        Ninja = 6,
        ArmoredThug = 7,
        RocketThug1 = 8,
        RocketThug3 = 9,
        SuperNinja = 10,
        CrusherThug = 11,
        NinjaArmed = 12,
        Gangster = 13,
        Biker = 14,
        Roller = 15,
        PunkMolotov = 16,
        ArmedBandit = 17,
        ShieldBandit = 18,
        BossBanditLeader = 100,
        BossSharkHead = 101,
        None = 1000,
    };
    ENGINE_ENUM_NAMES_FRIEND(ItemID, Fighter, Archer, BigFighter, MiddleFighter, GrenadeThrower1,
                             GrenadeThrower3, Ninja, ArmoredThug, RocketThug1, RocketThug3, SuperNinja,
                             CrusherThug, NinjaArmed, Gangster, Biker, Roller, PunkMolotov, ArmedBandit,
                             ShieldBandit, BossBanditLeader, BossSharkHead, None)

    enum class SkinPart : int {
        Body = 0,
        Weapon = 1,
        Hat = 2,
        Hair = 3,
        Backpack = 4,
        HandLeft = 5,
        HandRight = 6,
        Belt = 7
    };
    ENGINE_ENUM_NAMES_FRIEND(SkinPart, Body, Weapon, Hat, Hair, Backpack, HandLeft, HandRight, Belt)

    // A stat factor.
    struct HardLvlParameterMult {
        ParametrType type = ParametrType::None;
        float value = 1;
        void Reflect(engine::Fields& f) {
            f("type", type);
            f("value", value);
        }
    };

    // Stored; the sounds come from the fixed mapping of the enemies table.
    struct SoundsContainer {
        std::string hitSound;
        std::string deathSound;
        void Reflect(engine::Fields& f) {
            f("hitSound", hitSound);
            f("deathSound", deathSound);
        }
    };

    // One dressed part of an enemy skin.
    struct SkinContainer {
        SkinPart part = SkinPart::Body;
        std::string mesh;
        std::string material;
        std::vector<std::string> bones;  // bone names the part's mesh is bound to
        bool changeTransform = false;    // apply the three transform fields
        engine::Vector3 offset{0, 0, 0};
        engine::Vector3 additionalRotation{0, 0, 0};  // Euler degrees
        engine::Vector3 scale{1, 1, 1};
        void Reflect(engine::Fields& f) {
            f("part", part);
            f("mesh", mesh);
            f("material", material);
            f("bones", bones);
            f("changeTransform", changeTransform);
            f("offset", offset);
            f("additionalRotation", additionalRotation);
            f("scale", scale);
        }
    };

    struct SkinData {
        std::vector<SkinContainer> containers;
        void Reflect(engine::Fields& f) { f("containers", containers); }
    };

    // Skins used instead of the default ones in one location.
    struct OverrideSkinData {
        std::vector<SkinData> skins;
        LocationData::ItemID location = LocationData::ItemID::LOCATION_1;
        void Reflect(engine::Fields& f) {
            f("skins", skins);
            f("location", location);
        }
    };

    // A health band of an enemy kind and the skins worn in it. A list that is null or left out
    // of the data is absent, which differs from an empty one: an absent golden or override list falls back to
    // the default skins, an empty one gives no skin.
    struct HPRangeSetting {
        engine::Vector2 hpRange{0, 0};  // x lower bound, y upper bound
        std::optional<std::vector<SkinData>> defaultSkins;
        std::optional<std::vector<OverrideSkinData>> overrideSkins;
        std::optional<std::vector<SkinData>> goldenSkins;
        std::optional<std::vector<SkinData>> hardSkins;
        void Reflect(engine::Fields& f) {
            f("hpRange", hpRange);
            f("defaultSkins", defaultSkins);
            f("overrideSkins", overrideSkins);
            f("goldenSkins", goldenSkins);
            f("hardSkins", hardSkins);
        }
    };

    // Declared with the record; no field uses it.
    struct TalentPowerProgression {
        int level = 0;
        engine::Vector2 forceRange{0, 0};
        void Reflect(engine::Fields& f) {
            f("level", level);
            f("forceRange", forceRange);
        }
    };

    void Reflect(engine::Fields& f) {
        f("id", id);
        f("hpBarType", hpBarType);
        f("Template", Template);
        f("sounds", sounds);
        f("force", force);
        f("bone", bone);
        f("hardLevelParameters", hardLevelParameters);
        f("hardEnemyParameters", hardEnemyParameters);
        if (engine::ReadContext* ctx = f.reading()) CheckTemplate(*ctx);
    }
    ItemID Key() const { return id; }

    ItemID id = ItemID::Fighter;
    Orvik::UI::WorldUIKey hpBarType = Orvik::UI::WorldUIKey::EnemyBar;
    // Loaded on first use: a start reads no enemy's template.
    engine::AssetRef<engine::GameObject> Template;
    SoundsContainer sounds;
    float force = 0;  // push given when a thrown prop hits the enemy
    BoneType bone = BoneType::Head;
    std::vector<HardLvlParameterMult> hardLevelParameters;
    std::vector<HardLvlParameterMult> hardEnemyParameters;

    // What keeps a template from being an enemy's, or empty; the data is refused for it, naming
    // the template. The enemies set it when they register their types, as this layer does not
    // see them.
    static inline std::string (*templateFault)(const engine::GameObject& root) = nullptr;
    // Further checks of an enemy's template, which throw naming its file (its health). Set with
    // templateFault.
    static inline void (*checkTemplate)(engine::GameObject& root) = nullptr;

private:
    void CheckTemplate(engine::ReadContext& ctx);
};

}  // namespace Orvik::Data
