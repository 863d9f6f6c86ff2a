/*
 * Ties each combat class to a text name in the engine's type registry. Nothing registers itself
 * here: the work happens when RegisterCombatTypes is called, in one pass from top to bottom. The
 * includes supply the class definitions that the Register template is given, so a newly registered
 * class needs its header above as well as its line below.
 */
#include "game/combat/combat_types.h"

#include "engine/assets/types.h"
#include "game/combat/affector.h"
#include "game/combat/affector_acid.h"
#include "game/combat/affector_fire.h"
#include "game/combat/affector_speed.h"
#include "game/combat/affector_stun.h"
#include "game/combat/animator_event_handler.h"
#include "game/combat/character.h"
#include "game/combat/character_hero_base.h"
#include "game/combat/damage_visualizer.h"
#include "game/combat/drop.h"
#include "game/combat/fx_attack.h"
#include "game/combat/fx_item.h"
#include "game/combat/fx_pool.h"
#include "game/combat/fx_punch_attack.h"
#include "game/combat/fx_stun.h"
#include "game/combat/gun.h"
#include "game/combat/heal_dig.h"
#include "game/combat/interactive_group.h"
#include "game/combat/punch_attack.h"
#include "game/combat/ragdoll.h"
#include "game/combat/skin_attached_object.h"
#include "game/combat/skin_attached_vip_figure.h"
#include "game/combat/skin_bones_getter.h"
#include "game/combat/toss_attack.h"
#include "game/combat/tossable_object.h"
#include "game/combat/weapon_anim_appear.h"
#include "game/combat/weapon_anim_dissolver.h"
#include "game/combat/weapon_stick_hider.h"

// The names leave out the namespace: Orvik::FX::FXPool is entered as FXPool, next to global
// classes such as Ragdoll. Two classes with the same short name in different namespaces would
// therefore ask for the same entry, so a new class needs a short name that is still free.
void RegisterCombatTypes() {
    engine::Types::Register<Ragdoll>("Ragdoll");
    engine::Types::Register<SkinAttachedObject>("SkinAttachedObject");
    engine::Types::Register<SkinAttachedVipFigure>("SkinAttachedVipFigure");
    engine::Types::Register<SkinBonesGetter>("SkinBonesGetter");
    engine::Types::Register<CharacterHeroBase>("CharacterHeroBase");
    engine::Types::Register<Orvik::FX::FXPool>("FXPool");
    engine::Types::Register<Orvik::FX::FXItem>("FXItem");
    engine::Types::Register<Orvik::FX::FXStun>("FXStun");
    engine::Types::Register<Orvik::FX::FXAttack>("FXAttack");
    engine::Types::Register<Orvik::FX::FXPunchAttack>("FXPunchAttack");
    engine::Types::Register<Orvik::FX::HealDig>("HealDig");
    engine::Types::Register<Orvik::FX::DamageVisualizer>("DamageVisualizer");
    engine::Types::Register<Orvik::RuntimeFlow::Affector>("Affector");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorFire>("AffectorFire");
    engine::Types::Register<Orvik::RuntimeFlow::Character>("Character");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorAcid>("AffectorAcid");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorSpeed>("AffectorSpeed");
    engine::Types::Register<Orvik::RuntimeFlow::AffectorStun>("AffectorStun");
    // Here Register takes Attack as a second type argument, as it does for TossAttack below.
    // Attack has no entry of its own in this list.
    engine::Types::Register<Orvik::RuntimeFlow::PunchAttack, Orvik::RuntimeFlow::Attack>("PunchAttack");
    engine::Types::Register<Orvik::RuntimeFlow::Drop>("Drop");
    // The classes of the coin, heart, berserk and weapon pickups reach this unit through drop.h,
    // which includes their headers.
    engine::Types::Register<Orvik::RuntimeFlow::DropCoin>("DropCoin");
    engine::Types::Register<Orvik::RuntimeFlow::DropHeart>("DropHeart");
    engine::Types::Register<Orvik::RuntimeFlow::DropBerserk>("DropBerserk");
    engine::Types::Register<Orvik::RuntimeFlow::DropWeapon>("DropWeapon");
    engine::Types::Register<Orvik::RuntimeFlow::TossAttack, Orvik::RuntimeFlow::Attack>("TossAttack");
    engine::Types::Register<Orvik::RuntimeFlow::TossableObject>("TossableObject");
    engine::Types::Register<InteractiveGroup>("InteractiveGroup");
    // The two weapon animation classes are registered with engine::StateMachineBehaviour as the
    // second type, unlike the entries around them, which pass the class alone.
    engine::Types::Register<Orvik::RuntimeFlow::WeaponAnimAppear, engine::StateMachineBehaviour>(
        "WeaponAnimAppear");
    engine::Types::Register<Orvik::RuntimeFlow::WeaponAnimDissolver, engine::StateMachineBehaviour>(
        "WeaponAnimDissolver");
    engine::Types::Register<WeaponStickHider>("WeaponStickHider");
    engine::Types::Register<Gun>("Gun");
    engine::Types::Register<AnimatorEventHandler>("AnimatorEventHandler");
}
