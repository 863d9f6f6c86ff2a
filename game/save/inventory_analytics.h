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

    // Coins earned by source and spent by kind; each changes memory only, the caller saves.
    void AddReceivedEnemies(int n) {
        currentLevelReceivedEnemies += n;
        globalEarned += n;
        receivedEnemies += n;
    }
    // The level's enemy coins count towards the level's reward too.
    void AddReceivedLevelsWin(int n) {
        globalEarned += n;
        receivedLevelsWin += n + currentLevelReceivedEnemies;
    }
    void AddReceivedLevelsLose(int n) {
        globalEarned += n;
        receivedLevelsLose += n + currentLevelReceivedEnemies;
    }
    void AddReceivedAdWin(int n) { Earned(receivedAdWin, n); }
    void AddReceivedAdLose(int n) { Earned(receivedAdLose, n); }
    void AddReceivedBoosters(int n) { Earned(receivedBoosters, n); }
    void AddReceivedArcade(int n) { Earned(receivedArcade, n); }
    void AddSpentSkins(int n) { Spent(spentSkins, n); }
    void AddSpentTalents(int n) { Spent(spentTalents, n); }
    void AddSpentAbilities(int n) { Spent(spentAbilities, n); }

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

private:
    void Earned(int& source, int n) {
        source += n;
        globalEarned += n;
    }
    void Spent(int& kind, int n) {
        kind += n;
        allSpent += n;
    }
};

}  // namespace inventory_records
