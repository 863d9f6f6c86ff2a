#pragma once

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/assets/instantiate.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/ui_manager.h"
#include "tests/game/core/game_fixture.h"

namespace ui_test {

using Orvik::UI::Composition;
using Orvik::UI::Screen;
using Orvik::UI::ScreenType;
using Orvik::UI::UIManager;

// A screen that writes every operation the UI manager calls on it into a shared journal as
// "label:Operation", then does what the base does.
class JournalScreen : public Screen {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void InitializeScreen() override { Note("Init"); }
    void Show(Action onComplete) override {
        Note("Show");
        Screen::Show(std::move(onComplete));
    }
    void ShowInstant() override {
        Note("ShowInstant");
        Screen::ShowInstant();
    }
    void ShowRe() override { Note("ShowRe"); }
    void Hide(Action onComplete) override {
        Note("Hide");
        Screen::Hide(std::move(onComplete));
    }
    void HideInstant() override {
        Note("HideInstant");
        Screen::HideInstant();
    }
    void OnCompositionChanged() override { Note("Changed"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

// A subclass, to tell exact-class lookups from is-a ones.
class OtherJournalScreen : public JournalScreen {};

enum class Mode { Fade, Canvas, Object };

class UIFixture : public GameFixture {
protected:
    // A screen of that type on an object of its own, with the component its mode needs.
    template <class T = JournalScreen>
    T* AddScreen(const std::string& label, ScreenType type, Mode mode = Mode::Fade) {
        engine::GameObject* go = MakeObject(label);
        if (mode == Mode::Fade) go->AddComponent<engine::CanvasGroup>();
        if (mode == Mode::Canvas) go->AddComponent<engine::Canvas>();
        T* screen = go->AddComponent<T>();
        screen->journal = &journal;
        screen->label = label;
        screen->screenType = type;
        screen->useCanvasInstead = mode == Mode::Canvas;
        screen->useObjectInstead = mode == Mode::Object;
        screens.push_back(screen);
        return screen;
    }

    // A copy of a shipped screen layout.
    template <class T>
    T* AddTemplate(const std::string& path) {
        auto* copy = engine::Instantiate(engine::Assets::Load<engine::GameObject>(path));
        T* screen = copy->GetComponent<T>();
        screens.push_back(screen);
        return screen;
    }

    // The manager over the screens added so far; its set-up runs when its object wakes here.
    UIManager* MakeManager(std::map<Composition, std::vector<ScreenType>> table = {}) {
        engine::GameObject* go = MakeObject("UIManager");
        go->SetActive(false);
        UIManager* manager = go->AddComponent<UIManager>();
        for (Screen* screen : screens) manager->screens.push_back(screen);
        manager->compositions = std::move(table);
        go->SetActive(true);
        journal.clear();
        return manager;
    }

    // Whole frames covering that many seconds of the fixed clock, and one more.
    void StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds * 60)) + 1); }

    static int Count(const std::string& text) {
        int n = 0;
        for (const auto& line : engine::Log::Lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }
    // The journal's entries of one screen, without its label.
    std::vector<std::string> Of(const std::string& label) const {
        std::vector<std::string> out;
        for (const auto& entry : journal)
            if (entry.rfind(label + ":", 0) == 0) out.push_back(entry.substr(label.size() + 1));
        return out;
    }

    std::vector<std::string> journal;
    std::vector<Screen*> screens;
};

}  // namespace ui_test
