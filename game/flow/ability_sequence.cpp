/*
 * Plays the reward machine scene as one coroutine started by a flow input. The input first checks
 * for the main objects the coroutine relies on; if one is missing, BookAtOnce completes the level
 * and leads on in the same call. Otherwise the machine lands, the hero walks to it and the popup
 * opens. Its listeners pay out as slots open and note the outcome in a shared Rewards, which the
 * routine reads after the continue tap. Objects can vanish during a wait, so the Refs are tested
 * again before further use, and a lost node ends the routine without firing Out.
 */
#include "game/flow/ability_sequence.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/assets/instantiate.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/enum_names.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/transform_tweens.h"
#include "game/combat/character.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_game_plus.h"
#include "game/flow/arcade.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/flow/result_sequence.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
#include "game/ui/combo_counter.h"
#include "game/ui/hud/low_hp_indicator.h"
#include "game/ui/results/popup_ability.h"
#include "game/ui/results/widget_game_over_ui.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

using Orvik::Data::AbilityData;
using Orvik::Data::ContainerAbility;
using Orvik::UI::Composition;
using Orvik::UI::PopupAbility;
using Orvik::UI::UIManager;

bool Owned(AbilityData::ItemID id) {
    const auto& owned = Inventory::Instance()->abilities.Value();
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// The best reward: an ability the player lacks (the primary one while it is still to get), else
// the tokens the first ability entry pays.
void ChooseBestReward(PopupAbility& popup, const ContainerAbility& container, int level) {
    // Each missing ability goes in once, so one listed twice in the container has no better chance
    // in the random pick.
    std::vector<AbilityData::ItemID> candidates;
    for (AbilityData::ItemID id : container.ability)
        if (!Owned(id) && std::find(candidates.begin(), candidates.end(), id) == candidates.end())
            candidates.push_back(id);
    // Cleared first because the popup may still hold an earlier amount; it stays 0 when an ability
    // is chosen.
    popup.RewardTokens = 0;
    if (candidates.empty()) {
        popup.RewardAbility = AbilityData::ItemID::NONE;
        const auto entry = std::find_if(container.orderedRewards.begin(), container.orderedRewards.end(),
                                        [](const ContainerAbility::Reward& reward) {
                                            return reward.type == ContainerAbility::RewardType::Ability;
                                        });
        if (entry != container.orderedRewards.end())
            popup.RewardTokens = entry->amount;
        else
            engine::Log::Warning(engine::Format(
                "AbilitySequence: level {0} has every ability owned and no ability reward; no tokens",
                level));
        return;
    }
    // A negative index means no primary and passes silently, while one past the end is warned
    // about. With 3 abilities, 2 is the last valid index and 3 gives the warning and a random
    // pick.
    const int primary = container.primaryAbility;
    const int count = static_cast<int>(container.ability.size());
    if (primary >= count)
        engine::Log::Warning(
            engine::Format("AbilitySequence: level {0} names primary ability {1} of {2}; none taken", level,
                           primary, count));
    const bool primaryFree = primary >= 0 && primary < count && !Owned(container.ability[primary]);
    // The list cannot be empty here, as that case returned above, so the random index has
    // something to hit.
    popup.RewardAbility = primaryFree
                              ? container.ability[primary]
                              : candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

// The container's own list in the first pass through the levels; scaled copies after it, so the
// level data never changes.
std::vector<ContainerAbility::Reward> GamePlusRewards(const ContainerAbility& container, bool tokensCard) {
    const int cycle = ::Runtime::Instance()->GamePlus();
    // Cycle 0 is the first pass and returns the amounts as they were authored.
    if (cycle < 1) return container.orderedRewards;
    const auto& plus = *Orvik::Data::DB::Instance()->gamePlus();
    std::vector<ContainerAbility::Reward> scaled = container.orderedRewards;
    for (auto& reward : scaled) {
        // Money is scaled in either case. The other entries are scaled only when the card pays
        // tokens, because with an ability on offer their amount is not what the player gets. The
        // casts drop the fraction, so 12.9 pays 12.
        if (reward.type == ContainerAbility::RewardType::Money)
            reward.amount = static_cast<int>(plus.abilityCoinsReward.CalculateValue(reward.amount, cycle));
        else if (tokensCard)
            reward.amount = static_cast<int>(plus.arkadeTokensReward.CalculateValue(reward.amount, cycle));
    }
    return scaled;
}

}  // namespace

// What the popup's handlers report to the routine.
struct AbilitySequence::Rewards {
    bool abilityOpened = false;
    // Holds the flag of the slot opened last, whether ability or tokens; a money slot leaves it
    // alone.
    bool withAd = false;
    bool tokensOpened = false;
    int tokensReceived = 0;
    // Set by the continue tap, and the only thing that ends the routine's wait on the popup.
    bool taken = false;
};

void AbilitySequence::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        ::Runtime* runtime = ::Runtime::Instance();
        UIManager* ui = UIManager::Instance();
        const auto* level = runtime ? runtime->LevelData() : nullptr;
        const auto* location = dynamic_cast<const Location*>(&graph());
        // The tests run in order and the first failure gives the message. Each later test relies
        // on the earlier ones, and Machine uses the level data, its container and the hero without
        // checking them again at its start.
        const char* missing = !arcadeTemplate                                     ? "no machine template"
                              : !runtime || !ui || !ui->GetScreen<PopupAbility>() ? "no reward popup"
                              : !level || !level->abilityContainer                ? "no ability container"
                              : !location || !location->Character()               ? "no hero"
                                                                                  : nullptr;
        if (missing) {
            engine::Log::Warning(
                engine::Format("AbilitySequence: {0}; the level is booked at once", missing));
            BookAtOnce(flow);
            return;
        }
        // The routine goes on long after this handler has returned, so it needs a flow of its own
        // instead of the caller's reference.
        StartRoutine(Machine(this, flow.Copy()));
    });
    _out = AddFlowOutput("Out");
}

void AbilitySequence::BookAtOnce(engine::Flow& flow) {
    // The booking and the result it leads to in this frame are one write.
    engine::PrefsBatch batch;
    Inventory& inventory = *Inventory::Instance();
    // Logged while completion still names the level just finished; SetCompletion below moves it
    // on, for example from level 4 to level 5 with 0 as its second value.
    ResultSequence::LogLevelResult(Orvik::Analytics::GAProgressionStatus::Complete, "win");
    inventory.ClearLevelTime();
    inventory.SetCompletion(inventory.completion.Value().level + 1, 0, ResultSequence::SuperPunchFill());
    _out->Fire(flow);
}

// Static, with the node held by a Ref, so that after a wait the routine can find out that the node
// is gone instead of touching a dead `this`.
engine::Routine AbilitySequence::Machine(engine::Ref<AbilitySequence> self, engine::Flow flow) {
    ::Runtime* runtime = ::Runtime::Instance();
    UIManager& ui = *UIManager::Instance();
    Eye& eye = *Eye::Instance();
    const engine::Ref<Location> level(&self->GraphAs<Location>());
    const engine::Ref<Character> hero(level->Character());
    const ContainerAbility& container = *runtime->LevelData()->abilityContainer;

    runtime->isArcadeStart = true;
    runtime->inputEnabled = false;
    if (::LowHPIndicator* tint = ui.lowHpIndicator.get()) {
        tint->Hide(0.1f);
        tint->SetShouldUpdate(false);
    }
    if (Orvik::UI::ComboCounter* combo = ui.comboCounter.get()) {
        combo->Hide();
        combo->Reset();
    }
    ui.GoToComposition(Composition::GAME_ONLY_MONEY_COUNTER);
    // Taken before the landing delay, so the machine comes down where the hero stood at this
    // moment, even if the hero moves meanwhile. The turn towards the machine uses the same point.
    const engine::Vector3 machinePosition = hero->transform()->position() + self->arcadeOffset;
    // This routine does not lift it again; BeginWave does when the next wave starts.
    hero->SetIsGod(true);
    co_await engine::Seconds(self->delayArcadeLanding);
    if (!self || !hero) co_return;

    engine::GameObject* made =
        engine::Instantiate(self->arcadeTemplate.get(), runtime->transform(), machinePosition,
                            engine::AngleAxis(self->arcadeAngle, engine::Vector3Up));
    const engine::Ref<Arcade> arcade(made->GetComponent<Arcade>());
    if (!arcade) {
        engine::Log::Error(
            "AbilitySequence: the machine template has no Arcade; the level is booked at once");
        self->BookAtOnce(flow);
        co_return;
    }
    // From here on the camera is moved through this proxy, until EndProxy near the end of the
    // routine gives it back.
    const engine::Ref<engine::Transform> proxy(eye.BeginProxy());
    arcade->PlayLandingSound();
    arcade->Landing();
    co_await engine::NextFrame();
    if (!self || !hero || !arcade) co_return;

    // A machine without a root is focused by its own transform. With no tweener the wait is
    // skipped and the walk starts straight away.
    if (Eye::FocusTweener* focus = eye.ArcadeFocus(arcade->Root() ? arcade->Root() : arcade->transform())) {
        const float duration = focus->Duration();
        focus->Play(1);
        co_await engine::SecondsRealtime(duration);
    }
    if (!self || !hero || !arcade) co_return;

    // The walk up to the machine; the camera flies to the machine's own point meanwhile.
    engine::Transform* body = hero->transform();
    engine::Vector3 towards = machinePosition - body->position();
    // Height is dropped so that the hero turns on the spot without tilting. An offset of (0, 5, 0)
    // leaves a zero vector, which has no direction to normalize, so the length test below skips
    // the turn.
    towards.y = 0;
    if (engine::Magnitude(towards) > 1e-4f)
        engine::TransformTweens::RotateQuaternion(body, engine::LookRotation(engine::Normalize(towards)),
                                                  0.1f);
    if (engine::Animator* animator = hero->Animator()) {
        // The speed is set before the trigger, so the walk clip starts at the right pace.
        animator->SetFloat("SpeedWalkToArcade", self->speedAnimationWalk);
        animator->SetTrigger("WalkToArcade");
    }
    engine::Transform* point = arcade->CharacterPoint() ? arcade->CharacterPoint() : arcade->transform();
    // The hero walks on the plane y = 0 whatever the height of the marker: a point at (4, 1.2, 3)
    // gives (4, 0, 3).
    const engine::Vector3 stand(point->position().x, 0, point->position().z);
    const engine::Quaternion facing = point->rotation();
    // Speed based, so the third argument is units per second and not a duration: 6 units at speed
    // 2 take 3 seconds.
    engine::TransformTweens::Move(body, stand, self->speedWalk)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnComplete([hero, facing] {
            // The walk may finish after the hero is destroyed, so the callback holds a Ref and
            // looks the hero up again.
            Character* live = hero.get();
            if (!live) return;
            if (engine::Animator* animator = live->Animator()) animator->SetBool("ArcadePlay", true);
            engine::TransformTweens::RotateQuaternion(live->transform(), facing, 0.3f);
        });
    if (engine::Transform* camera = proxy.get()) {
        engine::Transform* view = arcade->CameraPoint() ? arcade->CameraPoint() : arcade->transform();
        engine::TransformTweens::Move(camera, view->position(), self->durationFlyCamera);
        engine::TransformTweens::RotateQuaternion(camera, view->rotation(), self->durationFlyCamera);
    }
    // Runs alongside the walk and does not wait for its end. A 6 unit walk at speed 1 takes 6
    // seconds, so a delay of 2 opens the popup while the hero is still on the way.
    co_await engine::Seconds(self->delayAbilityScreen);
    if (!self || !hero) co_return;

    PopupAbility* shown = ui.GetScreen<PopupAbility>();
    // It was there when the input fired, but the waits since then leave time for it to go.
    if (!shown) {
        engine::Log::Error("AbilitySequence: the reward popup is gone; the level is booked at once");
        self->BookAtOnce(flow);
        co_return;
    }
    const engine::Ref<PopupAbility> popup(shown);
    // Must come before the next line, which reads RewardAbility to learn whether the card pays
    // tokens and its amounts need scaling.
    ChooseBestReward(*popup, container, runtime->CurrentLevel);
    popup->OrderedRewards = GamePlusRewards(container, popup->RewardAbility == AbilityData::ItemID::NONE);

    // Shared with the listeners, so they still have something valid to write to if the routine has
    // already ended.
    auto rewards = std::make_shared<Rewards>();
    popup->OnOpenAbility.AddListener([rewards](const AbilityData& data, bool withAd) {
        // The ability is the player's as soon as the slot opens, not when the popup closes.
        Inventory::Instance()->AbilityAdd(data.itemId);
        rewards->withAd = withAd;
        rewards->abilityOpened = true;
    });
    popup->OnOpenMoney.AddListener([](int money) {
        Inventory& save = *Inventory::Instance();
        // Groups the analytics save and the new coin total into one write.
        engine::PrefsBatch batch;
        save.analytics.Value().AddReceivedArcade(money);
        save.analytics.Save();
        save.Coins.SetValue(save.Coins.Value() + money);
    });
    popup->OnOpenTokens.AddListener([rewards](Orvik::UI::SecretItem* card, int tokens, bool withAd) {
        ::Runtime* rt = ::Runtime::Instance();
        engine::Camera* main = Eye::Instance()->Camera();
        // The camera over the UI takes the main camera's pose before the token animation starts,
        // so both look from the same place.
        if (engine::Camera* overUI = rt->_gameOverUICamera.get(); overUI && main)
            overUI->transform()->SetPositionAndRotation(main->transform()->position(),
                                                        main->transform()->rotation());
        const float dist = Orvik::Data::DB::Instance()->sharedGameData()->arcadeTokenDistToCamera;
        // The amount is handed to the widget when there is one. It is added to the save here only
        // when there is none, so the tokens are not lost without the animation.
        if (auto* widget = UIManager::Instance()->GetScreen<Orvik::UI::WidgetGameOverUI>()) {
            widget->PlayGetTokensAnimation(rt->transform(), card ? card->gameObject() : nullptr, tokens,
                                           tokens, dist);
        } else {
            Inventory& save = *Inventory::Instance();
            save.Tokens.SetValue(save.Tokens.Value() + tokens);
        }
        rewards->withAd = withAd;
        rewards->tokensOpened = true;
        rewards->tokensReceived = tokens;
    });
    popup->OnTapToContinue.AddListener([rewards] { rewards->taken = true; });
    ui.inputAllowed = false;
    ui.SetMultipleTouchEnabled(false);
    ui.GoToComposition(Composition::GAME_CHOOSE_ABILITIES);
    co_await engine::SecondsRealtime(0.75);
    engine::AudioManager::PlaySound("slotmachine_play");
    // The condition holds a plain pointer: a capture with a destructor in a co_await expression
    // is destroyed twice by the compiler in use. The frame keeps `rewards` alive meanwhile.
    const Rewards* state = rewards.get();
    co_await engine::Until([state] { return state->taken; });
    if (!self) co_return;

    // What the popup offered, whether or not it was opened. A popup that went away during the wait
    // counts as NONE and is reported as "gems".
    const AbilityData::ItemID best = popup ? popup->RewardAbility : AbilityData::ItemID::NONE;
    const std::string bestName =
        best == AbilityData::ItemID::NONE ? std::string("gems") : engine::EnumToString(best);
    // Money slots set neither flag, so a player who opens nothing but money is reported as
    // ignored. An ability opened through an ad is reported as ad, otherwise as free.
    const bool opened = rewards->abilityOpened || rewards->tokensOpened;
    using Orvik::Analytics::UnlockType;
    auto* analytics = Orvik::Analytics::AnalyticsAggregator::Instance();
    analytics->SendArcadeRewardEvent(bestName, !opened           ? UnlockType::ignored
                                               : rewards->withAd ? UnlockType::ad
                                                                 : UnlockType::free);
    analytics->LogToAmp("Ability_machine_screen_close", {{"best_reward", bestName}});
    if (rewards->abilityOpened) analytics->LogUnlockedContent("ability", engine::EnumToString(best));
    co_await engine::SecondsRealtime(0.5);
    if (!self) co_return;

    ui.GoToComposition(Composition::GAME_ONLY_MONEY_COUNTER);
    co_await engine::Seconds(self->delayAfterSelectAbility);
    if (!self || !hero) co_return;

    // Undoes the flag set when the walk ended.
    if (engine::Animator* animator = hero->Animator()) animator->SetBool("ArcadePlay", false);
    {
        // Runs on the hero, and the camera is not released until it has finished.
        engine::RoutineHandle wait = hero->StartRoutine(hero->WaitUntilCanFlyAwayNoDelay());
        co_await wait;
    }
    if (!self || !hero) co_return;

    const engine::Vector3 at = hero->transform()->position();
    // The camera returns to the hero's present x and y with z fixed at 1: a hero at (12, 0, 3)
    // gives (12, 0, 1).
    eye.EndProxy(self->delayReturn, engine::Vector3(at.x, at.y, 1));
    engine::AudioManager::StopAllOfSound("slotmachine_play");
    // The same time EndProxy was given, so the closing pose starts once the camera's return is due
    // to be over.
    co_await engine::Seconds(self->delayReturn);
    if (!self || !hero) co_return;

    {
        engine::RoutineHandle pose = hero->StartRoutine(hero->ToHeroPose(true, true));
        co_await pose;
    }
    // The hero is not needed any more, so only the node is tested and the flow leads on even if
    // the hero is gone.
    if (!self) co_return;
    // Cleared before Out fires, so whatever follows already sees the scene as over.
    if (::Runtime* live = ::Runtime::Instance()) live->isArcadeStart = false;
    self->_out->Fire(flow);
}

}  // namespace Orvik::RuntimeFlow
