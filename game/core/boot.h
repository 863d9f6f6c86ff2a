#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// How the game starts, once the app has made its engine::Application: the first scene holds the
// start-up components, and everything after it follows from them ("Loading", then "Menu").
//
// The first scene is the engine's initial scene, which has no name: the objects of the scene
// file kFirstSceneFile are built into it. Nothing ever loads that scene by name, and the first
// single load ("Loading") unloads it.
class Boot {
public:
    struct Options {
        // Where the preferences store lives; empty: the user's data folder.
        std::filesystem::path dataDir;
        // Keeps the save in memory only (tests, throw-away runs).
        bool memoryPrefs = false;
        // The seed of engine::Random; none: one from the calendar clock.
        std::optional<uint32_t> seed;
        // False when the app starts another scene of its own (a check or stress scene) instead of
        // the game's start-up road.
        bool buildFirstScene = true;
    };

    static constexpr const char* kFirstSceneFile = "scenes/Boot";
    // The save's folder under the user's data folder.
    static constexpr const char* kDataFolderName = "sidestrike";

    // Registers the engine's and the game's types, checks every file under assets/, makes scenes
    // load from assets/scenes/, opens the preferences store, seeds Random and builds the first
    // scene. Returns false, after logging every broken file, when the data does not load: the
    // game does not start on broken data.
    static bool Start(const Options& options);
};
