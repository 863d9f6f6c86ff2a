#include "game/flow/ability_sequence.h"

#include <algorithm>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/prefs/prefs.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_game_plus.h"
#include "game/flow/eye.h"
#include "game/flow/result_sequence.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"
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

// The best reward: an ability the player lacks (the primary one when it is still to get), else
// tokens paid by the ability slot.
void ChooseBest(PopupAbility& popup, const ContainerAbility& container) {
    const auto& owned = Inventory::Instance()->abilities.Value();
    std::vector<AbilityData::ItemID> candidates;
    for (AbilityData::ItemID id : container.ability)
        if (std::find(owned.begin(), owned.end(), id) == owned.end() &&
            std::find(candidates.begin(), candidates.end(), id) == candidates.end())
            candidates.push_back(id);
    popup.RewardTokens = 0;
    if (candidates.empty()) {
        popup.RewardAbility = AbilityData::ItemID::NONE;
        for (const auto& reward : container.orderedRewards)
            if (reward.type == ContainerAbility::RewardType::Ability) {
                popup.RewardTokens = reward.amount;
                break;
            }
        return;
    }
    const int primary = container.primaryAbility;
    const bool primaryFree = primary >= 0 && primary < static_cast<int>(container.ability.size()) &&
                             std::find(owned.begin(), owned.end(), container.ability[primary]) == owned.end();
    popup.RewardAbility = primaryFree
                              ? container.ability[primary]
                              : candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
}

std::vector<ContainerAbility::Reward> Rewards(const ContainerAbility& container, bool tokensCard) {
    const int cycle = ::Runtime::Instance()->GamePlus();
    if (cycle < 1) return container.orderedRewards;
    const auto& plus = *Orvik::Data::DB::Instance()->gamePlus();
    std::vector<ContainerAbility::Reward> scaled = container.orderedRewards;
    for (auto& reward : scaled) {
        if (reward.type == ContainerAbility::RewardType::Money)
            reward.amount = static_cast<int>(plus.abilityCoinsReward.CalculateValue(reward.amount, cycle));
        else if (tokensCard)
            reward.amount = static_cast<int>(plus.arkadeTokensReward.CalculateValue(reward.amount, cycle));
    }
    return scaled;
}

}  // namespace

void AbilitySequence::RegisterPorts() {
    AddFlowInput("In", [this](engine::Flow& flow) {
        ::Runtime* runtime = ::Runtime::Instance();
        UIManager* ui = UIManager::Instance();
        const auto* level = runtime ? runtime->LevelData() : nullptr;
        if (!openMachine || !runtime || !ui || !ui->GetScreen<PopupAbility>() || !level ||
            !level->abilityContainer) {
            BookAtOnce(flow);
            return;
        }
        runtime->StartRoutine(Machine(this, std::make_shared<engine::Flow>(flow.Copy())));
    });
    _out = AddFlowOutput("Out");
}

void AbilitySequence::BookAtOnce(engine::Flow& flow) {
    // The booking and the result it leads to in this frame are one write.
    engine::PrefsBatch batch;
    Inventory& inventory = *Inventory::Instance();
    ResultSequence::LogLevelResult(Orvik::Analytics::GAProgressionStatus::Complete, "win");
    inventory.ClearLevelTime();
    inventory.SetCompletion(inventory.completion.Value().level + 1, 0, ResultSequence::SuperPunchFill());
    _out->Fire(flow);
}

engine::Routine AbilitySequence::Machine(engine::Ref<AbilitySequence> self,
                                         std::shared_ptr<engine::Flow> flow) {
    ::Runtime* runtime = ::Runtime::Instance();
    UIManager& ui = *UIManager::Instance();
    PopupAbility& popup = *ui.GetScreen<PopupAbility>();
    const ContainerAbility& container = *runtime->LevelData()->abilityContainer;
    ui.GoToComposition(Composition::GAME_ONLY_MONEY_COUNTER);

    ChooseBest(popup, container);
    popup.OrderedRewards = Rewards(container, popup.RewardAbility == AbilityData::ItemID::NONE);
    auto taken = std::make_shared<bool>(false);
    popup.OnOpenAbility.AddListener(
        [](const AbilityData& data, bool) { Inventory::Instance()->AbilityAdd(data.itemId); });
    popup.OnOpenMoney.AddListener([](int money) {
        Inventory& save = *Inventory::Instance();
        engine::PrefsBatch batch;
        save.analytics.Value().AddReceivedArcade(money);
        save.analytics.Save();
        save.Coins.SetValue(save.Coins.Value() + money);
    });
    popup.OnOpenTokens.AddListener([](Orvik::UI::SecretItem* card, int tokens, bool) {
        ::Runtime* rt = ::Runtime::Instance();
        auto* widget = UIManager::Instance()->GetScreen<Orvik::UI::WidgetGameOverUI>();
        engine::Camera* main = Eye::Instance()->Camera();
        if (engine::Camera* overUI = rt->_gameOverUICamera.get(); overUI && main)
            overUI->transform()->SetPositionAndRotation(main->transform()->position(),
                                                        main->transform()->rotation());
        const float dist = Orvik::Data::DB::Instance()->sharedGameData()->arcadeTokenDistToCamera;
        if (widget) {
            widget->PlayGetTokensAnimation(rt->transform(), card ? card->gameObject() : nullptr, tokens,
                                           tokens, dist);
        } else {
            Inventory& save = *Inventory::Instance();
            save.Tokens.SetValue(save.Tokens.Value() + tokens);
        }
    });
    popup.OnTapToContinue.AddListener([taken] { *taken = true; });
    ui.inputAllowed = false;
    ui.SetMultipleTouchEnabled(false);
    ui.GoToComposition(Composition::GAME_CHOOSE_ABILITIES);
    co_await engine::SecondsRealtime(0.75);
    // The condition holds a plain pointer: a capture with a destructor in a co_await expression
    // is destroyed twice by the compiler in use. The frame keeps `taken` alive meanwhile.
    const bool* tapped = taken.get();
    co_await engine::Until([tapped] { return *tapped; });

    Orvik::Analytics::AnalyticsAggregator::Instance()->LogToAmp(
        "Ability_machine_screen_close", {{"best_reward", popup.RewardAbility == AbilityData::ItemID::NONE
                                                             ? std::string("gems")
                                                             : engine::EnumToString(popup.RewardAbility)}});
    co_await engine::SecondsRealtime(0.5);
    ui.GoToComposition(Composition::GAME_ONLY_MONEY_COUNTER);
    if (AbilitySequence* node = self.get()) node->_out->Fire(*flow);
}

}  // namespace Orvik::RuntimeFlow
