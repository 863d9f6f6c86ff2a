/*
 * Plays the pillar effect and then strikes the enemies around the hero, as one routine with two
 * timed waits. Input is closed at the start and opened again after the blow, before the flow
 * leaves. The level is held by a reference and tested after the waits, while a missing hero or
 * widget only skips its own step.
 */
#include "game/flow/talent_cutscene.h"

#include <cmath>

#include "game/combat/character.h"
#include "game/combat/ragdoll.h"
#include "game/core/runtime.h"
#include "game/data/level_script.h"
#include "game/enemies/enemy.h"
#include "game/flow/location.h"
#include "game/meta/talent_widget.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

using Orvik::UI::TalentWidget;
using Orvik::UI::UIManager;

void TalentCutscene::RegisterPorts() {
    GraphAs<Location>();
    _out = AddFlowOutput("CutsceneOut");
    _hardLevelOut = AddFlowOutput("HardLevelOut");
    AddFlowInput("Start", [this](engine::Flow& flow) { StartRoutine(Talent(flow.Copy())); });
}

engine::Routine TalentCutscene::Talent(engine::Flow flow) {
    UIManager::Instance()->inputAllowed = false;
    const engine::Ref<Location> level(&GraphAs<Location>());
    engine::Ref<Character> hero = level->Character();

    co_await engine::Seconds(delayBeforePillar);
    if (TalentWidget* widget = UIManager::Instance()->GetScreen<TalentWidget>()) widget->PlayPillarFX();
    co_await engine::Seconds(pillarDuration);
    if (!level) co_return;

    if (Character* striker = hero.get()) {
        const float x = striker->Position().x;
        // By index: a death may add to the list.
        auto& list = level->Enemies();
        for (size_t i = 0; i < list.size(); ++i) {
            Enemy* enemy = list[i].get();
            // With the hero at x 10 and a radius of 5, an enemy at 15 is struck and one at 15.1 is
            // spared.
            if (!enemy || explosionRadius < std::abs(x - enemy->Position().x)) continue;
            enemy->IsGod = false;
            enemy->AddDamage(enemy->Health().CurrentValue(), striker, AttackType::NORMAL, true, true);
            if (::Ragdoll* ragdoll = enemy->Ragdoll())
                if (::Ragdoll::Bone* body = ragdoll->GetBone(BoneType::Body))
                    body->AddForce(-enemy->Direction() * forceMultiplier);
        }
    }

    UIManager::Instance()->inputAllowed = true;
    const ::Runtime* runtime = level->Runtime();
    // A level without a Runtime or a script leaves through the ordinary output.
    const Orvik::Data::LevelScript* script = runtime ? runtime->LevelData() : nullptr;
    (script && script->IsHard ? _hardLevelOut : _out)->Fire(flow);
    // The flag drops only after the flow has been fired, so it is not cleared here while the
    // output fires.
    if (TalentWidget* widget = UIManager::Instance()->GetScreen<TalentWidget>())
        widget->talentUpgradeInProgress = false;
}

}  // namespace Orvik::RuntimeFlow
