#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/routine.h"
#include "engine/graph/flow.h"
#include "engine/graph/flow_node.h"
#include "game/services/progression_info.h"

namespace Orvik::RuntimeFlow {

// Closes every level in one pass: the pre-level boosters and the time scales reset, the result
// reported and the completion saved (advanced only after a won level that is not an ability
// level), the win screens after a win, and the level graph stopped. After a win nothing of the
// wave flow runs on: every routine on Runtime is stopped.
class ResultSequence : public engine::FlowNode {
public:
    void Reflect(engine::Fields& f) { f("needLogOnLevels", needLogOnLevels); }

    void RegisterPorts() override;

    // The attribution event "af_level_achieved{0}" when the level just won (the saved completion
    // + 1) is in needLogOnLevels.
    void CheckNeedLogToAF();

    // The progression event of the level being played ("LOCATION_1_Downtown", "level_1", coins)
    // and "Level_finish" with `result` ("win" or "lost").
    static void LogLevelResult(Orvik::Analytics::GAProgressionStatus status, const std::string& result);
    // The super-punch meter's fill to save with the completion; the saved one while the hero has
    // no meter.
    static float SuperPunchFill();

    // One-based level numbers.
    std::vector<int> needLogOnLevels{3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 20, 30};

private:
    static engine::Routine Result(engine::Ref<ResultSequence> self);
};

}  // namespace Orvik::RuntimeFlow
