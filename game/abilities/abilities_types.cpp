/*
 * Fills the engine's type registry with the ability and talent classes and the helper classes
 * around them, each under a string that repeats its class name without the namespace. A
 * registration names the class first and then its ancestors from nearest to farthest, so Ability
 * and Talent go in ahead of the classes that list them. Along the way it gives the database layer
 * a callback that reads the level count of an ability asset. It keeps no state of its own: the
 * results sit in engine::Types and DB::abilityLevelCount, so code relying on them needs this
 * function to have run first.
 */
#include "game/abilities/abilities_types.h"

#include "engine/assets/types.h"
#include "game/abilities/ability_combo_counter.h"
#include "game/abilities/ability_critical.h"
#include "game/abilities/ability_dot_acid.h"
#include "game/abilities/ability_finisher_stun_stacks_marker.h"
#include "game/abilities/ability_shield_absorbing.h"
#include "game/abilities/ability_shield_revive.h"
#include "game/abilities/ability_shield_stealthy.h"
#include "game/abilities/allies/ability_attack_clone.h"
#include "game/abilities/allies/ability_attack_clone_clone.h"
#include "game/abilities/allies/ability_attack_drone.h"
#include "game/abilities/allies/ability_attack_drone_drone.h"
#include "game/abilities/allies/ability_attack_drone_ray.h"
#include "game/abilities/allies/ability_defensive_clone.h"
#include "game/abilities/allies/ability_defensive_clone_clone.h"
#include "game/abilities/i_stackable_ability.h"
#include "game/abilities/passive/ability_combo_damage.h"
#include "game/abilities/passive/ability_damage.h"
#include "game/abilities/passive/ability_deadly_strike.h"
#include "game/abilities/passive/ability_dot_fire.h"
#include "game/abilities/passive/ability_finisher_damage.h"
#include "game/abilities/passive/ability_fury.h"
#include "game/abilities/passive/ability_health.h"
#include "game/abilities/passive/ability_regeneration.h"
#include "game/abilities/passive/ability_vampirism.h"
#include "game/abilities/shields/ability_finisher_stun.h"
#include "game/abilities/shields/ability_shield.h"
#include "game/abilities/shields/ability_shield_wave.h"
#include "game/abilities/strikes/ability_backdash_mine.h"
#include "game/abilities/strikes/ability_backdash_mine_mine.h"
#include "game/abilities/strikes/ability_finisher_wave.h"
#include "game/abilities/strikes/ability_finisher_wave_wave.h"
#include "game/abilities/strikes/ability_footwork.h"
#include "game/abilities/strikes/ability_frost_wave.h"
#include "game/abilities/strikes/ability_galeblast_punch.h"
#include "game/abilities/strikes/ability_grenade.h"
#include "game/abilities/strikes/ability_grenade_grenade.h"
#include "game/abilities/strikes/ability_lava_rift.h"
#include "game/abilities/strikes/ability_lava_rift_rift.h"
#include "game/abilities/strikes/ability_lights_of_magic.h"
#include "game/abilities/strikes/ability_spheres.h"
#include "game/abilities/strikes/ability_wave.h"
#include "game/abilities/super_punch_meter.h"
#include "game/abilities/superpowers/ability_deep_freeze.h"
#include "game/abilities/superpowers/ability_laser_eyes.h"
#include "game/abilities/superpowers/ability_tornado.h"
#include "game/abilities/superpowers/ability_tornado_thrown_prop.h"
#include "game/abilities/superpowers/debris.h"
#include "game/abilities/superpowers/ghost_clone.h"
#include "game/abilities/superpowers/i_crutch_swing.h"
#include "game/abilities/superpowers/superpower_blink.h"
#include "game/abilities/superpowers/superpower_debris_ab_group_1.h"
#include "game/abilities/superpowers/superpower_hand_of_god_ab_group_1.h"
#include "game/abilities/superpowers/superpower_space_dunk.h"
#include "game/abilities/superpowers/superpower_tsunami.h"
#include "game/abilities/talent_armor_penetration.h"
#include "game/abilities/talent_attack_speed.h"
#include "game/abilities/talent_glory.h"
#include "game/abilities/talent_income.h"
#include "game/abilities/talent_inspiration.h"
#include "game/abilities/talent_power.h"
#include "game/abilities/talent_recovery.h"
#include "game/abilities/talent_shield.h"
#include "game/abilities/talent_strength.h"
#include "game/abilities/talent_super_powers.h"
#include "game/data/db.h"

// To add a class, include its header, register it after the bases it names, and use its own class
// name as the string. The compiler checks the template arguments but not the string, so a misspelt
// name still builds and only shows up when something looks the class up or prints its name.
void RegisterAbilitiesTypes() {
    // The bases before their kinds.
    engine::Types::Register<Orvik::RuntimeFlow::Ability>("Ability");
    // The string also reaches the logs: Ability::Describe gets it back through Types::NameOf and
    // puts it ahead of the id, as in "AbilityCritical (VAMPIRE)". Changing it changes those lines
    // too.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityCritical, Orvik::RuntimeFlow::Ability>(
        "AbilityCritical");
    // Talent is a kind of Ability and a base itself, so it sits after the one and before the ten
    // talent classes that name it.
    engine::Types::Register<Orvik::RuntimeFlow::Talent, Orvik::RuntimeFlow::Ability>("Talent");
    // The full chain is spelled out, Talent and then Ability, rather than the nearest base alone.
    // With just Talent listed, this call would not tell the registry that the class is an Ability
    // as well.
    engine::Types::Register<Orvik::RuntimeFlow::TalentSuperPowers, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentSuperPowers");
    // The callback takes the general DataAsset, so its signature needs no ability class. The
    // lambda captures nothing and has no lifetime to manage, and running the function again just
    // assigns an equal one.
    Orvik::Data::DB::abilityLevelCount = [](const engine::DataAsset& ability) {
        // The test is on the object's runtime type, not on the registrations: no call here lists
        // IStackableAbility, yet a class that inherits it publicly is found. The pointer form of
        // dynamic_cast gives null for the others instead of throwing.
        const auto* levelled = dynamic_cast<const Orvik::RuntimeFlow::IStackableAbility*>(&ability);
        // An asset without levels gives -1, which stays distinct from a real count: one whose
        // LevelCount() is 5 gives 5, and one that reports 0 gives 0. Callers have to test for the
        // negative value before using the result as a size.
        return levelled ? levelled->LevelCount() : -1;
    };
    // The remaining talents follow the same three-part pattern. They don't name one another, so
    // their order among themselves is free.
    engine::Types::Register<Orvik::RuntimeFlow::TalentStrength, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentStrength");
    engine::Types::Register<Orvik::RuntimeFlow::TalentPower, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentPower");
    engine::Types::Register<Orvik::RuntimeFlow::TalentAttackSpeed, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentAttackSpeed");
    engine::Types::Register<Orvik::RuntimeFlow::TalentShield, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentShield");
    engine::Types::Register<Orvik::RuntimeFlow::TalentRecovery, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentRecovery");
    engine::Types::Register<Orvik::RuntimeFlow::TalentInspiration, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentInspiration");
    engine::Types::Register<Orvik::RuntimeFlow::TalentIncome, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentIncome");
    engine::Types::Register<Orvik::RuntimeFlow::TalentArmorPenetration, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentArmorPenetration");
    engine::Types::Register<Orvik::RuntimeFlow::TalentGlory, Orvik::RuntimeFlow::Talent,
                            Orvik::RuntimeFlow::Ability>("TalentGlory");
    // From here on the abilities list Ability as their one base, with no Talent between.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShieldRevive, Orvik::RuntimeFlow::Ability>(
        "AbilityShieldRevive");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityComboCounter, Orvik::RuntimeFlow::Ability>(
        "AbilityComboCounter");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShieldAbsorbing, Orvik::RuntimeFlow::Ability>(
        "AbilityShieldAbsorbing");
    // No base is listed, so this call records the class by name alone and claims no link to
    // Ability. The helper classes further down are registered the same way.
    engine::Types::Register<Orvik::RuntimeFlow::SuperPunchMeter>("SuperPunchMeter");
    // The suffix _ABGroup_1 belongs to the class name and is repeated in the string with the same
    // capitals and underscores, although the header's file name is all lower case.
    engine::Types::Register<Orvik::RuntimeFlow::SuperpowerDebris_ABGroup_1, Orvik::RuntimeFlow::Ability>(
        "SuperpowerDebris_ABGroup_1");
    engine::Types::Register<Orvik::RuntimeFlow::Debris>("Debris");
    // This class is in the global namespace, unlike the Orvik::RuntimeFlow classes around it, so
    // it is written without a qualifier. Its string looks no different, because namespaces are
    // left out of the names.
    engine::Types::Register<ICrutchSwing>("ICrutchSwing");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShieldStealthy, Orvik::RuntimeFlow::Ability>(
        "AbilityShieldStealthy");
    // The names carry no folder either: passive/ability_damage.h supplies plain AbilityDamage. A
    // new class with the same short name in another folder or namespace would ask for a string
    // already in use, so short names must stay unique across this list.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityDamage, Orvik::RuntimeFlow::Ability>("AbilityDamage");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityComboDamage, Orvik::RuntimeFlow::Ability>(
        "AbilityComboDamage");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFinisherDamage, Orvik::RuntimeFlow::Ability>(
        "AbilityFinisherDamage");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFury, Orvik::RuntimeFlow::Ability>("AbilityFury");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityVampirism, Orvik::RuntimeFlow::Ability>(
        "AbilityVampirism");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityDeadlyStrike, Orvik::RuntimeFlow::Ability>(
        "AbilityDeadlyStrike");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityDotAcid, Orvik::RuntimeFlow::Ability>(
        "AbilityDotAcid");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityDotFire, Orvik::RuntimeFlow::Ability>(
        "AbilityDotFire");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityHealth, Orvik::RuntimeFlow::Ability>("AbilityHealth");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityRegeneration, Orvik::RuntimeFlow::Ability>(
        "AbilityRegeneration");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFinisherStun, Orvik::RuntimeFlow::Ability>(
        "AbilityFinisherStun");
    // The Ability prefix is only part of the name. Unlike AbilityFinisherStun just above, this
    // class is registered with no base, so the prefix is no sign that the registry knows it as an
    // Ability.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFinisherStunStacksMarker>(
        "AbilityFinisherStunStacksMarker");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityDeepFreeze, Orvik::RuntimeFlow::Ability>(
        "AbilityDeepFreeze");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityTornado, Orvik::RuntimeFlow::Ability>(
        "AbilityTornado");
    // No include is named after this class or after AbilityLaserEyes_Flare below; their
    // declarations arrive with one of the headers above. Look for such companions before dropping
    // an include that seems to serve a single class.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityTornadoSpecialObject>("AbilityTornadoSpecialObject");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityLaserEyes, Orvik::RuntimeFlow::Ability>(
        "AbilityLaserEyes");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityLaserEyes_Flare>("AbilityLaserEyes_Flare");
    // This comes well before AbilityFinisherWave, which is fine: neither names the other as a
    // base, and the order matters only between a class and its bases.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFinisherWaveWave>("AbilityFinisherWaveWave");
    engine::Types::Register<Orvik::RuntimeFlow::SuperpowerHandOfGod_ABGroup_1, Orvik::RuntimeFlow::Ability>(
        "SuperpowerHandOfGod_ABGroup_1");
    engine::Types::Register<Orvik::RuntimeFlow::SuperpowerSpaceDunk, Orvik::RuntimeFlow::Ability>(
        "SuperpowerSpaceDunk");
    engine::Types::Register<Orvik::RuntimeFlow::SuperpowerTsunami, Orvik::RuntimeFlow::Ability>(
        "SuperpowerTsunami");
    // The ray and the drone are entries of their own, with no base; of the three drone classes
    // only AbilityAttackDrone is registered as an Ability.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityAttackDroneRay>("AbilityAttackDroneRay");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityAttackDroneDrone>("AbilityAttackDroneDrone");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityAttackDrone, Orvik::RuntimeFlow::Ability>(
        "AbilityAttackDrone");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityAttackCloneClone>("AbilityAttackCloneClone");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityAttackClone, Orvik::RuntimeFlow::Ability>(
        "AbilityAttackClone");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityDefensiveCloneClone>("AbilityDefensiveCloneClone");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityDefensiveClone, Orvik::RuntimeFlow::Ability>(
        "AbilityDefensiveClone");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityWave, Orvik::RuntimeFlow::Ability>("AbilityWave");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityGaleblastPunch, Orvik::RuntimeFlow::Ability>(
        "AbilityGaleblastPunch");
    // This class, AbilityFrostWaveWave, AbilitySpheresPrefab and AbilityLightsOfMagicLight have no
    // include of their own name either.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityGaleblastPunchWave>("AbilityGaleblastPunchWave");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFinisherWave, Orvik::RuntimeFlow::Ability>(
        "AbilityFinisherWave");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFrostWave, Orvik::RuntimeFlow::Ability>(
        "AbilityFrostWave");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFrostWaveWave>("AbilityFrostWaveWave");
    engine::Types::Register<Orvik::RuntimeFlow::AbilitySpheres, Orvik::RuntimeFlow::Ability>(
        "AbilitySpheres");
    engine::Types::Register<Orvik::RuntimeFlow::AbilitySpheresPrefab>("AbilitySpheresPrefab");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityLightsOfMagic, Orvik::RuntimeFlow::Ability>(
        "AbilityLightsOfMagic");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityLightsOfMagicLight>("AbilityLightsOfMagicLight");
    engine::Types::Register<Orvik::RuntimeFlow::GhostClone>("GhostClone");
    engine::Types::Register<Orvik::RuntimeFlow::SuperpowerBlink, Orvik::RuntimeFlow::Ability>(
        "SuperpowerBlink");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShield, Orvik::RuntimeFlow::Ability>("AbilityShield");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityShieldWave>("AbilityShieldWave");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityGrenade, Orvik::RuntimeFlow::Ability>(
        "AbilityGrenade");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityGrenadeGrenade>("AbilityGrenadeGrenade");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityBackdashMine, Orvik::RuntimeFlow::Ability>(
        "AbilityBackdashMine");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityBackdashMineMine>("AbilityBackdashMineMine");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityLavaRift, Orvik::RuntimeFlow::Ability>(
        "AbilityLavaRift");
    engine::Types::Register<Orvik::RuntimeFlow::AbilityLavaRiftRift>("AbilityLavaRiftRift");
    // Nothing depends on this entry being last, so a new class can be appended after it.
    engine::Types::Register<Orvik::RuntimeFlow::AbilityFootwork, Orvik::RuntimeFlow::Ability>(
        "AbilityFootwork");
}
