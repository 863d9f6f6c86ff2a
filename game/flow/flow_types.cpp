/*
 * Connects the flow's concrete types to code that knows them only by name or through a hook.
 * RegisterFlowTypes enters graphs, nodes, wave commands and components in the type registry and
 * installs two hooks, one for the level sheet import and one for the save code. It has to run
 * before one of these names is looked up or a hook is called. MakeWaveCommand, the import's hook,
 * turns one sheet row into one wave command and throws for a row that has none.
 */
#include "game/flow/flow_types.h"

#include "engine/assets/types.h"
#include "engine/core/exception.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/graph/graph.h"
#include "engine/graph/node.h"
#include "game/data/level_sheet_import.h"
#include "game/flow/ability_sequence.h"
#include "game/flow/announcer.h"
#include "game/flow/arcade.h"
#include "game/flow/begin_wave.h"
#include "game/flow/booster_box.h"
#include "game/flow/booster_sequence.h"
#include "game/flow/brunch_launch.h"
#include "game/flow/character_death.h"
#include "game/flow/cutscene.h"
#include "game/flow/death_sequence.h"
#include "game/flow/end_wave.h"
#include "game/flow/eye.h"
#include "game/flow/ftue.h"
#include "game/flow/ftue_backdash.h"
#include "game/flow/ftue_game.h"
#include "game/flow/ftue_menu.h"
#include "game/flow/ftue_utility.h"
#include "game/flow/go_to_composition.h"
#include "game/flow/hard_level_cutscene.h"
#include "game/flow/landing_character.h"
#include "game/flow/launch_location.h"
#include "game/flow/layers_override.h"
#include "game/flow/location.h"
#include "game/flow/location_markup.h"
#include "game/flow/modificator.h"
#include "game/flow/node_ability.h"
#include "game/flow/node_begin_wave.h"
#include "game/flow/node_end_wave.h"
#include "game/flow/node_spawn_group_enemy.h"
#include "game/flow/node_wait_kill_all.h"
#include "game/flow/node_wait_seconds.h"
#include "game/flow/play.h"
#include "game/flow/progression_flow.h"
#include "game/flow/result_sequence.h"
#include "game/flow/spawn_character.h"
#include "game/flow/spawn_group_enemy.h"
#include "game/flow/street_environment.h"
#include "game/flow/switch_int_custom.h"
#include "game/flow/talent_cutscene.h"
#include "game/flow/tall_object_chunk.h"
#include "game/flow/wait.h"
#include "game/flow/world.h"
#include "game/save/laboratory_status.h"

namespace {

// The wave command of a level sheet's command row.
std::unique_ptr<Orvik::Data::LevelNode> MakeWaveCommand(const Orvik::Data::SheetCommand& row) {
    using namespace Orvik::RuntimeFlow;
    using Orvik::Data::WaveCommand;
    // There is no default case, so a compiler with switch warnings on can point out a command
    // added to the enum later. At run time such a row ends in the throw below.
    switch (row.command) {
        case WaveCommand::BeginWave:
            // This command has no settings, and neither do EndWave, WaitKillAll and Ability:
            // whatever else their rows hold is not carried over.
            return std::make_unique<NodeBeginWave>();
        case WaveCommand::EndWave:
            return std::make_unique<NodeEndWave>();
        case WaveCommand::WaitSeconds: {
            auto node = std::make_unique<NodeWaitSeconds>();
            node->waitSeconds = row.waitSeconds;
            return node;
        }
        case WaveCommand::WaitKillAll:
            return std::make_unique<NodeWaitKillAll>();
        case WaveCommand::Ability:
            return std::make_unique<NodeAbility>();
        case WaveCommand::Spawn: {
            auto node = std::make_unique<NodeSpawnGroupEnemy>();
            // A row describes a group of one kind: a count of 3 gives three equal enemies and
            // three equal directions. The two lists grow together, so the same index means the
            // same enemy in both. A count of 0 or less leaves both empty.
            for (int i = 0; i < row.count; ++i) {
                node->enemies.push_back({row.enemy, row.isHard, row.bossName});
                node->directions.push_back(row.direction);
            }
            // Copied as the row has them and not matched to the count, so there may be more or
            // fewer offsets than enemies.
            node->offsets = row.offsets;
            node->dropHeart = row.dropHeart;
            node->dropBerserk = row.dropBerserk;
            node->dropWeapon = row.dropWeapon;
            // Holds an enemy kind, not a place in the group: a gold row of three Fighters sets
            // Fighter, a row that is not gold sets None. The bossName above goes into each entry
            // either way.
            node->bossID = row.isGold ? row.enemy : Orvik::Data::EnemiesData::ItemID::None;
            return node;
        }
        // Named here although they make no node: the break leads to the throw, so such a row
        // raises an error instead of silently dropping out of the level.
        case WaveCommand::Boss:
        case WaveCommand::Bonus:
            break;
    }
    throw engine::Exception(engine::Format("a sheet row's command {0} makes no wave command", row.command));
}

}  // namespace

// A new flow type needs its header included above and an entry here. A new wave command also needs
// a case in MakeWaveCommand, or its sheet rows throw.
void RegisterFlowTypes() {
    Orvik::Data::LevelSheetImport::makeCommand = &MakeWaveCommand;
    using Orvik::Data::LevelNode;
    // Wave commands are registered under LevelNode, the type MakeWaveCommand returns; the graph's
    // nodes further down go under engine::Node. NodeBeginWave here and BeginWave below are
    // therefore two separate types, each with its own entry.
    engine::Types::Register<Orvik::RuntimeFlow::NodeBeginWave, LevelNode>("NodeBeginWave");
    engine::Types::Register<Orvik::RuntimeFlow::NodeEndWave, LevelNode>("NodeEndWave");
    engine::Types::Register<Orvik::RuntimeFlow::NodeSpawnGroupEnemy, LevelNode>("NodeSpawnGroupEnemy");
    engine::Types::Register<Orvik::RuntimeFlow::NodeWaitSeconds, LevelNode>("NodeWaitSeconds");
    engine::Types::Register<Orvik::RuntimeFlow::NodeWaitKillAll, LevelNode>("NodeWaitKillAll");
    engine::Types::Register<Orvik::RuntimeFlow::NodeAbility, LevelNode>("NodeAbility");
    engine::Types::Register<Eye>("Eye");
    engine::Types::Register<World>("World");
    // A new prop level shows at once in the running street; the save cannot include the street.
    inventory_records::LaboratoryItemStatus::placeStreetProps = [] {
        // One World lives while a level graph runs; none in the menus alone or the loading scene.
        if (World* street = engine::FindObjectOfType<World>()) street->SpawnTossable(true);
    };
    // The name is written out, not derived from the class, so renaming a class in C++ leaves it
    // unchanged. Data that refers to a type by this name depends on the string staying as it is.
    engine::Types::Register<EnvironmentPiece>("EnvironmentPiece");
    // The one entry registered as a graph; the entries under engine::Node are nodes.
    engine::Types::Register<Orvik::RuntimeFlow::Location, engine::Graph>("Location");
    engine::Types::Register<Orvik::RuntimeFlow::LaunchLocation, engine::Node>("LaunchLocation");
    engine::Types::Register<Orvik::RuntimeFlow::Play, engine::Node>("Play");
    engine::Types::Register<Orvik::RuntimeFlow::Cutscene, engine::Node>("Cutscene");
    engine::Types::Register<Orvik::RuntimeFlow::CharacterDeath, engine::Node>("CharacterDeath");
    engine::Types::Register<Orvik::RuntimeFlow::SwitchIntCustom, engine::Node>("SwitchIntCustom");
    engine::Types::Register<Orvik::RuntimeFlow::BrunchLaunch, engine::Node>("BrunchLaunch");
    // The only name here that carries its namespace, so a lookup needs the full dotted string;
    // plain "Wait" is not registered by this function.
    engine::Types::Register<Orvik::RuntimeFlow::Wait, engine::Node>("Orvik.RuntimeFlow.Wait");
    engine::Types::Register<BoosterBox>("BoosterBox");
    engine::Types::Register<Orvik::RuntimeFlow::GoToComposition, engine::Node>("GoToComposition");
    engine::Types::Register<TallObjectPiece>("TallObjectPiece");
    engine::Types::Register<LocationMarkup>("LocationMarkup");
    engine::Types::Register<Location02Markup>("Location02Markup");
    engine::Types::Register<Orvik::RuntimeFlow::SpawnCharacter, engine::Node>("SpawnCharacter");
    engine::Types::Register<Orvik::RuntimeFlow::LandingCharacter, engine::Node>("LandingCharacter");
    engine::Types::Register<Orvik::RuntimeFlow::FTUE, engine::Node>("FTUE");
    engine::Types::Register<FTUEUtility>("FTUEUtility");
    engine::Types::Register<Orvik::RuntimeFlow::ProgressionFlow, engine::Node>("ProgressionFlow");
    engine::Types::Register<Orvik::RuntimeFlow::ResultSequence, engine::Node>("ResultSequence");
    engine::Types::Register<Orvik::RuntimeFlow::DeathSequence, engine::Node>("DeathSequence");
    engine::Types::Register<Orvik::RuntimeFlow::AbilitySequence, engine::Node>("AbilitySequence");
    // This type and FTUEGame live in the RuntimeFlow namespace but are registered without
    // engine::Node, so the namespace alone does not tell which types are nodes.
    engine::Types::Register<Orvik::RuntimeFlow::FTUEBackdash>("FTUEBackdash");
    engine::Types::Register<Orvik::RuntimeFlow::HardLevelCutscene, engine::Node>("HardLevelCutscene");
    engine::Types::Register<Orvik::RuntimeFlow::TalentCutscene, engine::Node>("TalentCutscene");
    engine::Types::Register<Orvik::RuntimeFlow::FTUEGame>("FTUEGame");
    engine::Types::Register<Orvik::RuntimeFlow::Announcer, engine::Node>("Announcer");
    engine::Types::Register<FTUEMenu>("FTUEMenu");
    engine::Types::Register<Arcade>("Arcade");
    engine::Types::Register<Orvik::RuntimeFlow::BoosterSequence, engine::Node>("BoosterSequence");
    engine::Types::Register<Orvik::RuntimeFlow::BeginWave, engine::Node>("BeginWave");
    engine::Types::Register<Orvik::RuntimeFlow::SpawnGroupEnemy, engine::Node>("SpawnGroupEnemy");
    // The second argument need not be the direct base: EndWave derives from engine::FlowNode and
    // is still registered under engine::Node.
    engine::Types::Register<Orvik::RuntimeFlow::EndWave, engine::Node>("EndWave");
    engine::Types::Register<Orvik::RuntimeFlow::LayersOverride, engine::Node>("LayersOverride");
    engine::Types::Register<Orvik::RuntimeFlow::Modificator, engine::Node>("Modificator");
}
