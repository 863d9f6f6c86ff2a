/*
 * Runs engine tests against a fresh application per test and lets them check the order of
 * behaviour callbacks. The fixture silences the log, then builds the application; a test makes
 * objects, advances frames with Step and reads what happened. Recorder instances that share one
 * journal show how their calls interleave.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

// A headless application with the fixed 1/60 s clock; the log is recorded, not echoed.
class AppFixture : public ::testing::Test {
protected:
    AppFixture() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        app = std::make_unique<engine::Application>();
    }
    ~AppFixture() override {
        // Destroyed here rather than with the members, which go after this body: echo would be
        // back on by then.
        app.reset();
        engine::Log::SetEcho(true);
    }

    engine::GameObject* MakeObject(const std::string& name = "object", engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent);
    }
    void Step(int frames = 1) { app->StepFrames(frames); }

    std::unique_ptr<engine::Application> app;
};

// Records life-cycle calls as "name:Callback" into a shared journal.
class Recorder : public engine::Behaviour {
public:
    // Not owned; while null, calls go unrecorded.
    std::vector<std::string>* journal = nullptr;
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};
