/*
 * Announces a timeline point to the log and then its listeners, only on forward movement.
 */
#include "game/core/utility/action_timeline_event.h"

#include "engine/core/format.h"
#include "engine/core/log.h"

void ActionTimelineEvent::Execute(const ActionTimeline&, int direction) const {
    if (direction <= 0) return;
    engine::Log::Info(engine::Format("e: {0} p: {1}", name, position));
    callback.Invoke(*this);
}
