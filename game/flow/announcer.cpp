/*
 * Decides from the save whether the current location's label plays, shows it, and can fly the
 * camera rig in beside it. A location that does not play fires Out at once; otherwise Out waits
 * for the camera move and the closing delay. The shown mark is saved only at the end, so a run cut
 * short before then plays again next time.
 */
#include "game/flow/announcer.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/runtime.h"
#include "game/data/location_data.h"
#include "game/flow/eye.h"
#include "game/save/inventory.h"
#include "game/ui/announcer_location.h"
#include "game/ui/ui_manager.h"

namespace Orvik::RuntimeFlow {

namespace {

using LocationID = Orvik::Data::LocationData::ItemID;

}  // namespace

void Announcer::RegisterPorts() {
    _out = AddFlowOutput("Out");
    AddFlowInput("In", [this](engine::Flow& flow) { StartRoutine(Process(flow.Copy())); });
}

engine::Routine Announcer::Process(engine::Flow flow) {
    ::Runtime* runtime = ::Runtime::Instance();
    const LocationID id = runtime ? runtime->currentLocationID : LocationID::LOCATION_1;
    Inventory& inventory = *Inventory::Instance();
    auto& announcers = inventory.locationAnnouncers;
    // Stays null for a location without an entry, and is used only before the first wait.
    Inventory::LocationAnnouncerStatus* entry = nullptr;
    for (auto& status : announcers.Value())
        if (status.id == id) {
            entry = &status;
            break;
        }

    // On a fresh save the first location opens with the fight tutorial, not with its label.
    const bool play =
        entry ? !entry->shown && !(id == LocationID::LOCATION_1 && inventory.completion.Value().level == 0)
              : id == LocationID::BONUS_LOCATION_0;
    // A skipped entry keeps its shown value, so LOCATION_1, held back at level 0, still plays on a
    // later visit once the level is above 0.
    if (!play) {
        _out->Fire(flow);
        co_await engine::NextFrame();
        co_return;
    }

    Eye& eye = *Eye::Instance();
    // The goal is read before the rig is put at its start pose.
    const engine::Vector3 goalPosition = eye.GetTargetPosition({0, 0, -1});
    const engine::Quaternion goalRotation = eye.GetTargetRotation();

    if (Orvik::UI::AnnouncerLocation* widget = Orvik::UI::UIManager::Instance()->announcerLocation.get())
        widget->Play(runtime && runtime->locationData ? runtime->locationData->announcer.get() : nullptr,
                     labelDelay, labelSpeed);

    if (useCamera) {
        engine::Transform* rig = eye.transform();
        // With a goal of (0, 5, -10) and an offset of (0, 2, 0), the rig starts at (0, 7, -10) and
        // sinks to the goal.
        rig->SetPosition(goalPosition + beginCameraPosition);
        rig->SetEulerAngles(beginCameraRotation);
        eye.SetActive(true);
        const engine::Tween move = engine::TransformTweens::Move(rig, goalPosition, durationCameraMove)
                                       .SetEase(easeCameraMove)
                                       .SetUpdate(true);
        // Nothing waits for the turn: the loop below watches the move alone.
        engine::TransformTweens::RotateQuaternion(rig, goalRotation, durationCameraMove);
        // Frame by frame, not co_await Until(...): g++ 12 frees that predicate's captures twice.
        while (move.IsPlaying()) co_await engine::NextFrame();
    }
    co_await engine::SecondsRealtime(postDelay);

    // Looked up again: the list may have been replaced while the camera flew.
    for (auto& status : announcers.Value())
        if (status.id == id) {
            status.shown = true;
            break;
        }
    // The bonus location matches no entry, so its list is saved unchanged and it can play again.
    announcers.Save();
    _out->Fire(flow);
    co_await engine::NextFrame();
}

}  // namespace Orvik::RuntimeFlow
