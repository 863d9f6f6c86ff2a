/*
 * Picks where the hero spawns and plays his landing, from the end of the loading fade to the "Out"
 * port. SetNextSpawnPoint stores the x in a static, and Process reads it once the fade has ended,
 * so the choice must be made before then. Process creates the hero high at the screen's left edge,
 * moves him to the spawn point with two tweens, hands the camera over to him and celebrates a new
 * location. The hero is held through a Ref and tested after each landing wait, and the routine
 * ends without firing "Out" if he is gone.
 */
#include "game/flow/spawn_character.h"

#include <vector>

#include "engine/core/exception.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/transform_tweens.h"
#include "game/combat/character.h"
#include "game/combat/fx_pool.h"
#include "game/core/loading_screen.h"
#include "game/core/runtime.h"
#include "game/data/db.h"
#include "game/data/table_locations.h"
#include "game/flow/eye.h"
#include "game/flow/location.h"
#include "game/save/inventory.h"
#include "game/services/analytics_aggregator.h"

namespace Orvik::RuntimeFlow {

using Orvik::Data::LocationData;

float SpawnCharacter::NextSpawnPoint = 0;

float SpawnCharacter::SetNextSpawnPoint() {
    // A function-local static, so the reset is registered once, at the first call.
    static engine::StaticReset reset{[] { NextSpawnPoint = 0; }};
    engine::Log::Info("set next spawn point");
    ::Runtime* runtime = ::Runtime::Instance();
    if (!runtime) {
        engine::Log::Error("SpawnCharacter: no Runtime, so no location to spawn in");
        return NextSpawnPoint;
    }
    const auto id = runtime->currentLocationID;
    const std::vector<float>& positions =
        Orvik::Data::DB::Instance()->locations()->GetItem(id).positionsCharacter;
    if (positions.empty()) {
        engine::Log::Error(
            engine::Format("SpawnCharacter: location {0} has no positionsCharacter; spawning at 0", id));
        NextSpawnPoint = 0;
    } else if (positions.size() == 1) {
        NextSpawnPoint = positions.front();
    } else {
        PlayerPrefsData<int>& point = Inventory::Instance()->Point;
        const int count = static_cast<int>(positions.size());
        // Wraps the saved index into the list, which may be shorter than at the last call, and
        // handles negatives too: with 3 positions 7 becomes 1 and -1 becomes 2.
        point.SetValue(((point.Value() % count) + count) % count);
        NextSpawnPoint = positions[static_cast<size_t>(point.Value())];
        // May store the count itself, as in 2 to 3 for three positions; the wrap at the next call
        // turns that into 0.
        point.SetValue(point.Value() + 1);
    }
    Eye::Instance()->ApplyNextLevelPosition(NextSpawnPoint);
    return NextSpawnPoint;
}

void SpawnCharacter::RegisterPorts() {
    GraphAs<Location>();
    // Throws while the ports are registered, so a missing template shows up before any flow
    // arrives.
    if (!character) throw engine::Exception("SpawnCharacter: no character template to land");
    _out = AddFlowOutput("Out");
    AddFlowInput("In", [this](engine::Flow& flow) { StartRoutine(Process(flow.Copy())); });
}

engine::Routine SpawnCharacter::Process(engine::Flow flow) {
    Location& location = GraphAs<Location>();
    ::Runtime* runtime = location.Runtime();
    Inventory& inventory = *Inventory::Instance();
    Eye& eye = *Eye::Instance();

    co_await engine::Until([] { return Orvik::Loading::LoadingScreen::FadingEnd; });

    // Copied, because the static may be set again while this routine waits.
    const float x = NextSpawnPoint;
    ::World* world = location.World();
    actualVerticalDomain = world ? world->GetVerticalDomain(x) : nullptr;
    const float ground = GroundHeight();

    if (runtime) runtime->SetIsMuteRuntimeSound(true);

    for (auto& booster : inventory.boosterStatus.Value().boosters) booster.level = 0;
    inventory.boosterStatus.Save();

    const engine::Vector3 edge =
        location.Space().FromSpace(engine::Vector2(x, 0), ScreenSpaceAnchor::Left, eye.Camera());
    // The left anchor mirrors x, so adding x back cancels it and the hero starts right on the
    // screen's left edge. With the edge at -8 and x = 3, edge.x is -11 and the sum is -8.
    engine::Ref<Character> hero = location.CreateCharacter(
        character.get(), engine::Vector3(edge.x + x, spawnHeight * 12 + ground, edge.z));
    if (!hero) {
        Fail("the character template carries no Character");
        co_return;
    }

    engine::Transform* proxy = eye.BeginProxy();
    // Moves the camera proxy only sideways, to the spawn point; the first tutorial replaces
    // height, depth and rotation with the lobby view.
    engine::Vector3 target(x, proxy->position().y, proxy->position().z);
    if (inventory.ftueStages.Value().firstTutorial && !::Runtime::IsPolygon()) {
        target = engine::Vector3(x, eye.lobbyYOffset, eye.lobbyZOffset);
        proxy->SetRotation(engine::Euler(eye.lobbyCameraRotation));
    }
    proxy->SetPosition(target);

    if (engine::Animator* animator = hero->Animator()) {
        const bool lobby =
            inventory.ftueState.Value() != Inventory::FTUEState::FIRST_SESSION && !::Runtime::IsPolygon();
        animator->SetRuntimeAnimatorController(lobby ? hero->characterMainMenuAnimator.get()
                                                     : hero->characterIngameAnimator.get());
    }

    hero->OnGround = actualVerticalDomain ? actualVerticalDomain->IsGround : true;
    hero->Health().SetToMaximum();

    // Captures the Ref, so a tween that completes after the hero is gone does nothing.
    auto landed = [hero] {
        if (hero) hero->SetIsLanding(true);
    };
    // X and y run as separate tweens of equal length so that each can follow its own ease.
    engine::TransformTweens::MoveX(hero->transform(), x, LandingAnimationTime)
        .SetEase(landingMoveX)
        .OnComplete(landed);
    engine::TransformTweens::MoveY(hero->transform(), ground, LandingAnimationTime)
        .SetEase(landingMoveY)
        .OnComplete(landed);

    // The effect starts fxOffset before touchdown: for a landing of 1 s and an offset of 0.2 s it
    // plays at 0.8 s, and the second wait fills the rest.
    co_await engine::Seconds(LandingAnimationTime - fxOffset);
    if (!hero) co_return;
    Orvik::FX::FXPool::Instance()->Play(Orvik::FX::FXType::HeroLanding,
                                        engine::Vector3(x, ground, hero->transform()->position().z),
                                        engine::QuaternionIdentity);
    co_await engine::Seconds(fxOffset);
    if (!hero) co_return;

    if (::Runtime::IsPolygon()) eye.EndProxy(0);
    eye.Track(hero->transform());
    eye.UpdateImmediately();
    eye.shake2.DoShake(1);

    if (runtime)
        Orvik::Analytics::AnalyticsAggregator::IncreaseAttemptsCountForLocation(
            static_cast<int>(runtime->currentLocationID));

    const float wait = HandleNewLocationCelebration();
    // Switched off before the wait, so the player cannot act during the celebration; this routine
    // does not switch it on again.
    if (runtime) runtime->inputEnabled = false;
    co_await engine::Seconds(wait);
    _out->Fire(flow);
}

// Returns the seconds to wait for the celebration, 0 when there is none. The location is saved
// before the effects play, so a restart in the middle does not repeat them.
float SpawnCharacter::HandleNewLocationCelebration() {
    ::Runtime* runtime = GraphAs<Location>().Runtime();
    if (!runtime) return 0;
    const LocationData::ItemID id = runtime->currentLocationID;
    PlayerPrefsData<Inventory::Completion>& completion = Inventory::Instance()->completion;
    // The bonus location returns before the save, so the remembered location survives a visit to
    // it and is not celebrated again afterwards.
    if (id == completion.Value().lastUnlockedLocation || id == LocationData::ItemID::BONUS_LOCATION_0)
        return 0;
    completion.Value().lastUnlockedLocation = id;
    completion.Save();
    const LocationData& record = Orvik::Data::DB::Instance()->locations()->GetItem(id);
    PlayLocationCelebrationVfx(&record.leftCelebrationVfx, ScreenSpaceAnchor::Left);
    PlayLocationCelebrationVfx(&record.rightCelebrationVfx, ScreenSpaceAnchor::Right);
    return record.celebrationVfxTime;
}

void SpawnCharacter::PlayLocationCelebrationVfx(const LocationData::CelebrationVfx* vfx,
                                                ScreenSpaceAnchor anchor) {
    if (!vfx || vfx->vfxType == Orvik::FX::FXType::None) return;
    // A positive x offset moves the effect outward on both sides, because the left anchor is
    // mirrored. Ground height and z are added below: the side anchors sit at height 0 and the
    // mapping takes only x and y.
    const engine::Vector3 p =
        GraphAs<Location>().Space().FromSpace(engine::Vector2(vfx->offset.x, vfx->offset.y), anchor);
    Orvik::FX::FXPool::Instance()->Play(vfx->vfxType,
                                        engine::Vector3(p.x, p.y + GroundHeight(), p.z + vfx->offset.z),
                                        engine::Euler(vfx->rotation));
}

}  // namespace Orvik::RuntimeFlow
