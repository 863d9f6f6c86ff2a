/*
 * Turns the saved completion level into a running level. The engine's start step or an Instance()
 * lookup, whichever is first, resolves the level script, then its location record, then the graph,
 * and only then applies fog, starts the graph and resets the tint. After that, each frame copies
 * the time scale, on which the gameplay frame time depends. The tint lives in three global shader
 * values, which a fade reads as its starting point. Reload restarts the graph alone and keeps
 * counters and flags, while GoToMenu replaces the whole scene.
 */
#include "game/core/runtime.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/find.h"
#include "engine/core/format.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/tween/tweens.h"
#include "game/combat/drop.h"
#include "game/core/scene_loader.h"
#include "game/core/utility/time_manager.h"
#include "game/data/db.h"
#include "game/data/level_script.h"
#include "game/data/table_locations.h"
#include "game/data/table_progression.h"
#include "game/flow/play.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"

namespace {

using Orvik::Data::DB;
using Orvik::Data::LevelScript;
using Orvik::Data::LevelType;
using Orvik::Data::LocationData;

// Serves both as the count of finished levels and as the index of the one to play: at 0 the first
// level is next.
int CompletedLevel() {
    return Inventory::Instance()->completion.Value().level;
}

// A bonus level is played in its bonus container's location, found by key; every other level in
// the location at its list position (so reordering the table in the editor moves normal levels).
// A bonus level without a container (its sheet's marker named no location) plays at its list
// position too. The data root checked all of them when it loaded.
const LocationData& LocationOf(const LevelScript& level) {
    auto& table = *DB::Instance()->locations();
    if (level.type == LevelType::Bonus && level.bonusContainer)
        return table.GetItem(level.bonusContainer->location);
    return table.Items()[static_cast<size_t>(level.location)];
}

const LevelScript& CurrentLevelScript() {
    return DB::Instance()->progression()->GetLevel(CompletedLevel());
}

}  // namespace

void Runtime::Reflect(engine::Fields& f) {
    GraphOwnerBase::Reflect(f);
    f("isPolygon", isPolygon);
    f("_coinPfb", _coinPfb);
    f("_tokenPfb", _tokenPfb);
    f("_mainLight", _mainLight);
    f("_gameOverUICamera", _gameOverUICamera);
    f("shieldRevive", shieldRevive);
    f("shieldStealthy", shieldStealthy);
    f("enemiesToLevelUp", enemiesToLevelUp);
    f("completedLocation", completedLocation);
}

Runtime* Runtime::Instance() {
    if (Runtime* live = _instance.get()) return live;
    Runtime* found = engine::FindObjectOfType<Runtime>();
    if (!found) return nullptr;
    static engine::StaticReset reset{[] { _instance.Reset(); }};
    // Registered before the session starts, so code run by the starting graph that asks for
    // Instance() gets this object without another search.
    _instance = found;
    found->StartSession();
    return found;
}

void Runtime::ResetInstance() {
    _instance.Reset();
}

bool Runtime::IsPolygon() {
    Runtime* runtime = Instance();
    return runtime && runtime->isPolygon;
}

void Runtime::Start() {
    StartSession();
}

void Runtime::Update() {
    ApplyTimeScale();
}

void Runtime::StartSession() {
    if (_inited) return;
    // Set before the work below, so a nested StartSession call returns at once instead of starting
    // the graph twice.
    _inited = true;
    // The graph owner has no start step of its own: the graph starts below, with the location's.
    engine::Application::targetFrameRate = 60;
    engine::Input::SetMultiTouchEnabled(false);
    hasLevelStarted = false;

    const LevelScript& level = CurrentLevelScript();
    levelData_ = &level;
    if (level.type == LevelType::Bonus && !level.bonusContainer)
        engine::Log::Warning(engine::Format(
            "Runtime: bonus level {0} has no bonus container; it is played in the location at position {1}",
            level.levelIndex + 1, level.location));
    const LocationData& location = LocationOf(level);
    locationData = &location;
    currentLocationID = location.itemId;

    // The cast gives null for an empty reference as well as for another asset type; _location is
    // then null, and neither this method nor Reload starts a graph.
    auto* graph = dynamic_cast<engine::GraphAsset*>(location.so.get());
    _location = graph && Location::IsLocationDefinition(*graph) ? graph : nullptr;

    SetRenderSettings();
    if (_location) StartGraph(*_location);
    RestoreColors(-1, engine::AnimationCurve());
    if (CompletedLevel() == 0) SendProgressionStart();
}

void Runtime::ApplyTimeScale() {
    TimeScale = TimeManager::Instance()->TimeScale();
    engine::Time::SetTimeScale(TimeScale);
}

// Gameplay steps see the time scale twice: the engine's frame time is already scaled.
float Runtime::DeltaTime() const {
    // SuperTimeScale acts only here, not on the engine: with TimeScale 0.5 and SuperTimeScale 2, a
    // real frame of 0.02 s arrives as 0.01 and leaves as 0.01 * 0.5 * 2 = 0.01.
    return static_cast<float>(engine::Time::deltaTime()) * TimeScale * SuperTimeScale;
}

float Runtime::UnscaledDeltaTime() const {
    return static_cast<float>(engine::Time::unscaledDeltaTime());
}

Runtime::Location* Runtime::CurrentLocation() const {
    Location* graph = CurrentGraph();
    return graph && graph->IsRunning() ? graph : nullptr;
}

int Runtime::GamePlus() const {
    return DB::Instance()->progression()->GamePlus(CompletedLevel());
}

void Runtime::SetKilledEnemiesAtWave(int value) {
    if (value == _killedEnemiesAtWave) return;
    // Stored before the event is raised: the event carries no value, so a listener that reads the
    // getter must already find the new count.
    _killedEnemiesAtWave = value;
    KilledEnemiesAtWaveChanged.Invoke();
}

void Runtime::SetEarnedCoins(int value) {
    // Compares the value before it is capped: with 50 stored and an escrow of 50, setting 60
    // stores 50 again and still raises the event.
    if (value == earnedCoins) return;
    earnedCoins = std::min(value, Orvik::RuntimeFlow::Drop::Instance()->sessionEscrow);
    OnCoinsChanged.Invoke(earnedCoins);
}

void Runtime::SetKilledEnemiesAtLevel(int value) {
    if (value == _killedEnemiesAtLevel) return;
    _killedEnemiesAtLevel = value;
    KilledEnemiesAtLevelChanged.Invoke();
}

void Runtime::SetRenderSettings() {
    const LocationData& location = LocationOf(CurrentLevelScript());
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
    engine::RenderSettings::SetFogColor(location.fog);
    engine::RenderSettings::SetFogStartDistance(location.forStart);
    engine::RenderSettings::SetFogEndDistance(location.fogEnd);
}

void Runtime::FadeColors(engine::Vector3 fadeValue, float fadeTime, const engine::AnimationCurve& ease) {
    TweenShade(fadeValue, fadeTime, ease);
}

void Runtime::RestoreColors(float restoreTime, const engine::AnimationCurve& ease) {
    if (restoreTime < 0) {
        // With all three values at 1, the tween below starts on its target; target - start is
        // zero, so it writes 1 whatever the curve returns.
        engine::Shader::SetGlobalFloat(GLOBAL_SHADE_R, 1);
        engine::Shader::SetGlobalFloat(GLOBAL_SHADE_G, 1);
        engine::Shader::SetGlobalFloat(GLOBAL_SHADE_B, 1);
    }
    TweenShade(engine::Vector3(1, 1, 1), restoreTime, ease);
}

// Blends each channel from its value at the call to the target, with the curve's output as the
// weight: from 1 to 0.2, a weight of 0.5 gives 1 + 0.5 * (0.2 - 1) = 0.6. The curve is captured by
// value because the tween outlives the call and StartSession passes a temporary.
void Runtime::TweenShade(engine::Vector3 target, float time, const engine::AnimationCurve& ease) {
    const engine::Vector3 start(engine::Shader::GetGlobalFloat(GLOBAL_SHADE_R),
                                engine::Shader::GetGlobalFloat(GLOBAL_SHADE_G),
                                engine::Shader::GetGlobalFloat(GLOBAL_SHADE_B));
    // Shared by the tween's getter and setter, which are still called after this method has
    // returned, when a plain local would be gone.
    auto progress = std::make_shared<float>(0.0f);
    auto apply = [start, target, ease](float x) {
        const engine::Vector3 v = start + ease.Evaluate(x) * (target - start);
        engine::Shader::SetGlobalFloat(GLOBAL_SHADE_R, v.x);
        engine::Shader::SetGlobalFloat(GLOBAL_SHADE_G, v.y);
        engine::Shader::SetGlobalFloat(GLOBAL_SHADE_B, v.z);
    };
    engine::Tweens::To([progress] { return *progress; },
                       [progress, apply](float x) {
                           *progress = x;
                           apply(x);
                       },
                       1.0f, time < 0 ? 0.0f : time, this)
        .OnComplete([target] {
            // Lands on the exact target even when the curve does not end at 1 or has no keys.
            engine::Shader::SetGlobalFloat(GLOBAL_SHADE_R, target.x);
            engine::Shader::SetGlobalFloat(GLOBAL_SHADE_G, target.y);
            engine::Shader::SetGlobalFloat(GLOBAL_SHADE_B, target.z);
        });
}

void Runtime::Play() {
    hasLevelStarted = true;
    if (Location* location = CurrentLocation()) location->SendEvent<Orvik::RuntimeFlow::Play>();
    // StartSession has already reported the first level; going on would report its start twice.
    if (CompletedLevel() == 0) return;
    SendProgressionStart();
}

// Levels are reported counting from 1, so a saved completion of 4 gives "level_5". The title is
// empty while no location record is set.
void Runtime::SendProgressionStart() {
    Orvik::Analytics::AnalyticsAggregator::Instance()->LogGAProgressionEvent(
        {Orvik::Analytics::GAProgressionStatus::Start,
         engine::Format("{0}_{1}", currentLocationID, locationData ? locationData->Title() : std::string()),
         engine::Format("level_{0}", CompletedLevel() + 1), Inventory::Instance()->Coins.Value()});
}

void Runtime::Pause() {
    PauseGraph();
}

void Runtime::Resume() {
    ResumeGraph();
}

void Runtime::GoToMenu() {
    TimeManager::Instance()->Reset();
    SceneLoader::Instance()->ReloadActiveScene();
    // The reload completes at the next frame boundary, so the flag is already false when the new
    // scene starts.
    Inventory::Instance()->loadedFromLoadingScene = false;
}

void Runtime::Reload() {
    StopGraph();
    if (_location) StartGraph(*_location);
}
