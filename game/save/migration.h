#pragma once

class Inventory;

// The numbered steps that bring an older save up to the current version, each run once.
class Migration {
public:
    // The version this build writes.
    static constexpr int saveVersion = 3;

    // The step from `fromVersion` to the next; a version without a step does nothing.
    static void Step(Inventory& inventory, int fromVersion);

    // Drops the attack drone, which is no longer an ability.
    static void From_0_to_1(Inventory& inventory);
    // Records the no-ads product among the purchases of a player who owns it.
    static void From_1_to_2(Inventory& inventory);
    // Moves the starter pack's start to its new time base and ends a running last chance.
    static void From_2_to_3(Inventory& inventory);
    static void From_3_to_4(Inventory& inventory);
};
