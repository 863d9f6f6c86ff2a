#pragma once

#include "engine/assets/fields.h"

namespace inventory_records {

// Coin counters reported by the monetary analytics event.
struct Analytics {
    // Kept by the analytics service.
    int lastLevelAnalyticsSent = -2;
    int lastLocationAnalyticsSent = 0;
    int loseCount = 0;
    // Coins from enemies in the current level: run-only, never stored (not in Reflect).
    int currentLevelReceivedEnemies = 0;
    int globalEarned = 0;
    int receivedEnemies = 0;
    int receivedLevelsWin = 0;
    int receivedLevelsLose = 0;
    int receivedAdWin = 0;
    int receivedAdLose = 0;
    int receivedBoosters = 0;
    int receivedArcade = 0;
    int spentSkins = 0;
    int spentTalents = 0;
    int spentAbilities = 0;
    int allSpent = 0;

    void Reflect(engine::Fields& f) {
        f("lastLevelAnalyticsSent", lastLevelAnalyticsSent);
        f("lastLocationAnalyticsSent", lastLocationAnalyticsSent);
        f("loseCount", loseCount);
        f("globalEarned", globalEarned);
        f("receivedEnemies", receivedEnemies);
        f("receivedLevelsWin", receivedLevelsWin);
        f("receivedLevelsLose", receivedLevelsLose);
        f("receivedAdWin", receivedAdWin);
        f("receivedAdLose", receivedAdLose);
        f("receivedBoosters", receivedBoosters);
        f("receivedArcade", receivedArcade);
        f("spentSkins", spentSkins);
        f("spentTalents", spentTalents);
        f("spentAbilities", spentAbilities);
        f("allSpent", allSpent);
    }
};

}  // namespace inventory_records
