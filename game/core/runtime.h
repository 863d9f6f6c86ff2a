#pragma once

#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/assets/fields.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/graph/graph_asset.h"
#include "engine/graph/graph_owner.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/data/location_data.h"
#include "game/flow/location.h"

namespace Orvik::Data {
class LevelScript;
}

// The game state of one load of the game scene ("Menu"): it picks the level to play from the
// saved completion, owns and starts that level's graph, copies the time-scale registry's scale to
// the engine every frame, and carries the input gate and the level's counters and flags. A level
// ends with a reload of the scene, which makes a fresh Runtime: nothing here is reset by hand.
//
// The one scene service that is not a Singleton<T>: it is a graph owner and keeps its own static
// instance. The level graph's node routines run on it.
class Runtime : public engine::GraphOwner<Orvik::RuntimeFlow::Location> {
public:
    using Location = Orvik::RuntimeFlow::Location;

    // Global shader values through which the whole scene is tinted; 1 is the normal colour.
    static constexpr const char* GLOBAL_SHADE_R = "_GlobalShadeValueR";
    static constexpr const char* GLOBAL_SHADE_G = "_GlobalShadeValueG";
    static constexpr const char* GLOBAL_SHADE_B = "_GlobalShadeValueB";

    void Reflect(engine::Fields& f);

    // The registered instance, else the first active Runtime of the loaded scenes (registered and
    // started then); null in a scene without one ("Loading"). A destroyed one counts as absent, so
    // after a reload the new scene's Runtime is found.
    static Runtime* Instance();
    // Forgets the registered instance.
    static void ResetInstance();
    // `isPolygon` of Instance(); false without one.
    static bool IsPolygon();

    // The start step of the game state, once per object: run by the engine's Start or by the first
    // Instance() call, whichever comes first. Picks the level and its location, applies the fog,
    // starts the level graph and resets the tint. A test-range subclass replaces it.
    virtual void StartSession();
    // Every frame: the registry's effective scale becomes TimeScale and the engine's time scale.
    void ApplyTimeScale();

    // The gameplay frame time: the engine's frame time, which the engine already scaled by
    // TimeScale, times TimeScale again and SuperTimeScale. At a scale of 0.5 a gameplay step is a
    // quarter of the real frame time.
    float DeltaTime() const;
    float UnscaledDeltaTime() const;

    // The running level graph; null when none runs or the location had no Location graph.
    Location* CurrentLocation() const;
    // The level script of the current level; null before StartSession.
    const Orvik::Data::LevelScript* LevelData() const { return levelData_; }
    // Full passes through the level list: the saved completion level / the number of scripts.
    int GamePlus() const;

    int KilledEnemiesAtWave() const { return _killedEnemiesAtWave; }
    // Stores and raises KilledEnemiesAtWaveChanged, unless the value is unchanged.
    void SetKilledEnemiesAtWave(int value);
    int KilledEnemiesAtLevel() const { return _killedEnemiesAtLevel; }
    void SetKilledEnemiesAtLevel(int value);
    int EarnedCoins() const { return earnedCoins; }
    // Coins earned in this load of the scene, never more than the drop manager has booked for the
    // level's waves (its sessionEscrow): an unchanged value does nothing, any other stores the
    // smaller of it and the escrow and raises OnCoinsChanged with what it stored.
    void SetEarnedCoins(int value);
    int CurrentExpLevel() const { return currentExpLevel_; }
    void SetCurrentExpLevel(int level) { currentExpLevel_ = level; }
    bool IsMuteRuntimeSound() const { return isMuteRuntimeSound_; }
    void SetIsMuteRuntimeSound(bool mute) { isMuteRuntimeSound_ = mute; }

    // The current location's linear fog, applied to the scene that is active now.
    void SetRenderSettings();
    // Tints the scene to fadeValue (x, y, z for R, G, B) over fadeTime seconds of game time,
    // along `ease` (a curve without keys leaves the values where they are).
    void FadeColors(engine::Vector3 fadeValue, float fadeTime, const engine::AnimationCurve& ease);
    // Back to the normal colour; a negative time first sets all three values to 1 at once.
    void RestoreColors(float restoreTime, const engine::AnimationCurve& ease);

    // The player pressed Play: the level graph gets its Play event; from the second level on the
    // level's progression start is reported here (the first level reports it at StartSession).
    void Play();
    // The pause popup's pause, and the countdown's end.
    void Pause();
    void Resume();
    // Ends the level: time scales back to normal and the game scene loaded afresh.
    void GoToMenu();
    // Stops the level graph and starts the location's graph again.
    void Reload();

    void Start() override;
    void Update() override;

    // Editor-set.
    bool isPolygon = false;
    engine::Ref<engine::GameObject> _coinPfb;   // the coin that flies over the UI
    engine::Ref<engine::GameObject> _tokenPfb;  // the token that flies over the UI
    engine::Ref<engine::Light> _mainLight;
    // The camera of the level-end widget and the ability-machine sequence.
    engine::Ref<engine::Camera> _gameOverUICamera;
    // The revive shield given to the hero after a revive (an AbilityShieldRevive asset).
    engine::Ref<engine::DataAsset> shieldRevive;
    // The shield the hero holds while it throws a prop (an AbilityShieldStealthy asset).
    engine::Ref<engine::DataAsset> shieldStealthy;
    std::vector<int> enemiesToLevelUp;  // kills for each in-level experience level
    bool completedLocation = false;

    engine::Ref<engine::GraphAsset> _location;
    Orvik::Data::LocationData::ItemID currentLocationID{};
    bool isEndLevel = false;
    bool isArcadeStart = false;
    bool inputEnabled = false;
    // The record of the current location (owned by its table).
    const Orvik::Data::LocationData* locationData = nullptr;
    bool wasRevive = false;
    bool hasDied = false;
    bool hasLevelStarted = false;
    float SuperTimeScale = 1;
    float TimeScale = 1;
    int CurrentLevel = 0;
    int CurrentWave = 0;
    int CurrentEnemies = 0;
    int earnedCoins = 0;

    engine::Event<int> OnCoinsChanged;
    engine::Event<> KilledEnemiesAtWaveChanged;
    engine::Event<> KilledEnemiesAtLevelChanged;

private:
    // Shade values from their current values towards the targets over `time` seconds.
    void TweenShade(engine::Vector3 target, float time, const engine::AnimationCurve& ease);
    void SendProgressionStart();

    int _killedEnemiesAtWave = 0;
    int _killedEnemiesAtLevel = 0;
    int currentExpLevel_ = 0;
    bool isMuteRuntimeSound_ = false;
    const Orvik::Data::LevelScript* levelData_ = nullptr;
    bool _inited = false;

    inline static engine::Ref<Runtime> _instance;
};
