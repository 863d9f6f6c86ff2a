/*
 * Registers the enemy components with the engine's type registry under string names and plugs two
 * template checks into EnemiesData. The work is done by one function, which sets the two hooks
 * first and then goes through the types: Enemy itself, the aims and helpers, the projectiles, and
 * the AIs together with their common base. The registered names are read back through
 * engine::Types::Find, as Enemy does when it logs the class of an attacker it refused.
 */
#include "game/enemies/enemies_types.h"

#include "engine/assets/types.h"
#include "game/data/enemies_data.h"
#include "game/enemies/ai.h"
#include "game/enemies/armed_bandit_ai.h"
#include "game/enemies/bandit_ai.h"
#include "game/enemies/biker_ai.h"
#include "game/enemies/boss_bandits_leader_ai.h"
#include "game/enemies/boss_shark_head_ai.h"
#include "game/enemies/boss_shark_line_aim.h"
#include "game/enemies/crusher_thug_ai.h"
#include "game/enemies/enemy.h"
#include "game/enemies/gangster_ai.h"
#include "game/enemies/grenade_thug_ai.h"
#include "game/enemies/grenade_thug_grenade.h"
#include "game/enemies/line_aim.h"
#include "game/enemies/molotov_punk_ai.h"
#include "game/enemies/molotov_punk_molotov.h"
#include "game/enemies/ninja_ai.h"
#include "game/enemies/ninja_armed_ai.h"
#include "game/enemies/radius_aim.h"
#include "game/enemies/red_area_controller.h"
#include "game/enemies/rocket_thug_ai.h"
#include "game/enemies/rocket_thug_rocket.h"
#include "game/enemies/roller_ai.h"
#include "game/enemies/shield_bandit_ai.h"
#include "game/enemies/super_ninja_ai.h"
#include "game/enemies/tall_object.h"
#include "game/enemies/thug_ai.h"
#include "game/enemies/thug_aim.h"
#include "game/enemies/warning_circle_tracker.h"

void RegisterEnemiesTypes() {
    // A static function that takes the template's root, so a template can be examined before any
    // enemy has been set up from it. The answer is a text that says what is wrong.
    Orvik::Data::EnemiesData::templateFault = &Orvik::RuntimeFlow::Enemy::TemplateFault;
    // A root without an Enemy is passed over here without a message; the hook above is the one
    // that reports it, as "carries no Enemy".
    Orvik::Data::EnemiesData::checkTemplate = [](engine::GameObject& root) {
        if (auto* enemy = root.GetComponent<Orvik::RuntimeFlow::Enemy>())
            enemy->Health().CheckTemplate(root, "Enemy");
    };
    // The name is a literal of its own and leaves the namespace out. Renaming the C++ class does
    // not change it, so lookups by the old string go on matching until the literal is edited too.
    engine::Types::Register<Orvik::RuntimeFlow::Enemy>("Enemy");
    engine::Types::Register<RedAreaController>("RedAreaController");
    engine::Types::Register<WarningCircleTracker>("WarningCircleTracker");
    engine::Types::Register<TallObject>("TallObject");
    engine::Types::Register<Orvik::RuntimeFlow::AI>("AI");
    engine::Types::Register<ThugAim>("ThugAim");
    engine::Types::Register<LineAim>("LineAim");
    engine::Types::Register<RadiusAim>("RadiusAim");
    // The second type argument gives the base class. Enemy looks its brain up as AI and not by the
    // concrete class, so a new kind of AI is registered in this two-argument form.
    engine::Types::Register<Orvik::RuntimeFlow::ThugAI, Orvik::RuntimeFlow::AI>("ThugAI");
    engine::Types::Register<Orvik::RuntimeFlow::BanditAI, Orvik::RuntimeFlow::AI>("BanditAI");
    engine::Types::Register<Orvik::RuntimeFlow::PunkAI, Orvik::RuntimeFlow::AI>("PunkAI");
    engine::Types::Register<Orvik::RuntimeFlow::ArmedBanditAI, Orvik::RuntimeFlow::AI>("ArmedBanditAI");
    engine::Types::Register<Orvik::RuntimeFlow::GangsterAI, Orvik::RuntimeFlow::AI>("GangsterAI");
    engine::Types::Register<Orvik::RuntimeFlow::GrenadeThugGrenade>("GrenadeThugGrenade");
    engine::Types::Register<Orvik::RuntimeFlow::GrenadeThugAI, Orvik::RuntimeFlow::AI>("GrenadeThugAI");
    engine::Types::Register<Orvik::RuntimeFlow::RocketThugRocket>("RocketThugRocket");
    engine::Types::Register<Orvik::RuntimeFlow::RocketThugAI, Orvik::RuntimeFlow::AI>("RocketThugAI");
    engine::Types::Register<Orvik::RuntimeFlow::MolotovPunkMolotov>("MolotovPunkMolotov");
    engine::Types::Register<Orvik::RuntimeFlow::MolotovPunkAI, Orvik::RuntimeFlow::AI>("MolotovPunkAI");
    engine::Types::Register<SpotPoint>("SpotPoint");
    engine::Types::Register<Orvik::RuntimeFlow::ShieldBanditAI, Orvik::RuntimeFlow::AI>("ShieldBanditAI");
    engine::Types::Register<Orvik::RuntimeFlow::ShieldBanditAnimationHandler>("ShieldBanditAnimationHandler");
    engine::Types::Register<Orvik::RuntimeFlow::RollerAI, Orvik::RuntimeFlow::AI>("RollerAI");
    engine::Types::Register<Orvik::RuntimeFlow::NinjaAI, Orvik::RuntimeFlow::AI>("NinjaAI");
    engine::Types::Register<Orvik::RuntimeFlow::NinjaArmedAI, Orvik::RuntimeFlow::AI>("NinjaArmedAI");
    engine::Types::Register<Orvik::RuntimeFlow::SuperNinjaAI, Orvik::RuntimeFlow::AI>("SuperNinjaAI");
    engine::Types::Register<Orvik::RuntimeFlow::CrusherThugAI, Orvik::RuntimeFlow::AI>("CrusherThugAI");
    engine::Types::Register<Orvik::RuntimeFlow::BikerAI, Orvik::RuntimeFlow::AI>("BikerAI");
    engine::Types::Register<Orvik::RuntimeFlow::Boss_BanditsLeader_AI, Orvik::RuntimeFlow::AI>(
        "Boss_BanditsLeader_AI");
    engine::Types::Register<BossSharkLineAim>("BossSharkLineAim");
    engine::Types::Register<Orvik::RuntimeFlow::BossSharkHeadAI, Orvik::RuntimeFlow::AI>("BossSharkHeadAI");
}
