/*
 * Shows the registered debug options as ImGui widgets and writes the user's changes back to
 * DebugConsole. The constructor sets up the ImGui context and its SDL and OpenGL backends, which
 * the destructor takes down in reverse. ProcessEvent feeds window events in, Draw turns them into
 * one ImGui frame, and DrawOptions fills the window while it is open. Option values are read from
 * the console anew in each frame, so the panel keeps none of its own.
 */
#include "app/desktop/debug_panel.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/desktop/text_cache.h"
#include "engine/core/time.h"
#include "platform/debug/debug_console.h"

namespace desktop {

using platform::DebugConsole;
using platform::DebugOption;
using platform::DebugOptionKind;

DebugPanel::DebugPanel(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini in whatever folder the game was started from.
    io.IniFilename = nullptr;
    io.Fonts->AddFontFromFileTTF(TextCache::kDefaultFont, 16.0f);
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    // The string heads the backend's own shaders and has to suit the context that the caller
    // created.
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

DebugPanel::~DebugPanel() {
    // The backends go before the context, because they keep their data in it.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DebugPanel::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool DebugPanel::wantsMouse() const {
    // ImGui works the capture flags out at the start of a frame, so they describe the last one
    // drawn. The check for an open console keeps a leftover flag from blocking the game.
    return DebugConsole::isOpen() && ImGui::GetIO().WantCaptureMouse;
}
bool DebugPanel::wantsKeyboard() const {
    return DebugConsole::isOpen() && ImGui::GetIO().WantCaptureKeyboard;
}

void DebugPanel::DrawOptions() {
    const auto categories = DebugConsole::Categories();
    if (categories.empty()) ImGui::TextDisabled("No options registered.");
    for (const std::string& category : categories) {
        // An empty category still needs a visible title, so it appears as "General". A collapsed
        // one submits no widgets.
        if (!ImGui::CollapsingHeader(category.empty() ? "General" : category.c_str(),
                                     ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        // Copies: a callback may replace the options while the list is walked.
        for (const DebugOption* option : DebugConsole::OptionsIn(category)) {
            const std::string name = option->name;
            const std::string label = option->shownLabel();
            // Read once, so that BeginDisabled and EndDisabled stay paired even if a callback
            // changes the option in between.
            const bool readOnly = option->readOnly();
            // ImGui tells widgets apart by label, so two options with the same label would act as
            // one without this id.
            ImGui::PushID(option->id);
            switch (option->kind) {
                case DebugOptionKind::Button:
                    if (ImGui::Button(label.c_str())) DebugConsole::Press(name);
                    break;
                case DebugOptionKind::Toggle: {
                    // The checkbox edits a local copy. Whatever SetToggle makes of the new value
                    // shows in the next frame, when it is read again.
                    bool value = DebugConsole::GetToggle(*option);
                    if (readOnly) ImGui::BeginDisabled();
                    if (ImGui::Checkbox(label.c_str(), &value) && !readOnly)
                        DebugConsole::SetToggle(name, value);
                    if (readOnly) ImGui::EndDisabled();
                    break;
                }
                case DebugOptionKind::Number: {
                    // With EnterReturnsTrue a typed number is reported at Enter, so the 1 and 15
                    // on the way to 150 are not applied.
                    const ImGuiInputTextFlags flags =
                        readOnly ? ImGuiInputTextFlags_ReadOnly : ImGuiInputTextFlags_EnterReturnsTrue;
                    if (option->range.integer) {
                        // Rounded to the nearest whole number instead of cut, so 6.9999 shows as
                        // 7.
                        int64_t value = static_cast<int64_t>(std::llround(DebugConsole::GetNumber(*option)));
                        const int64_t step = 1;
                        if (ImGui::InputScalar(label.c_str(), ImGuiDataType_S64, &value, &step, nullptr,
                                               nullptr, flags) &&
                            !readOnly)
                            DebugConsole::SetNumber(name, static_cast<double>(value));
                    } else {
                        double value = DebugConsole::GetNumber(*option);
                        // A click on the step buttons changes the value by 0.1, and by 1.0 with
                        // Ctrl held.
                        if (ImGui::InputDouble(label.c_str(), &value, 0.1, 1.0, "%.3f", flags) && !readOnly)
                            DebugConsole::SetNumber(name, value);
                    }
                    break;
                }
                case DebugOptionKind::Choice: {
                    const int current = DebugConsole::GetChoice(*option);
                    // Copied as well, because the loop below goes on reading the list after
                    // SetChoice.
                    const auto choices = option->choices;
                    // An index outside the list, such as -1, shows an empty preview instead of
                    // reading past the array.
                    const char* shown = current >= 0 && current < static_cast<int>(choices.size())
                                            ? choices[current].c_str()
                                            : "";
                    if (readOnly) ImGui::BeginDisabled();
                    if (ImGui::BeginCombo(label.c_str(), shown)) {
                        for (int i = 0; i < static_cast<int>(choices.size()); ++i)
                            if (ImGui::Selectable(choices[i].c_str(), i == current) && !readOnly)
                                DebugConsole::SetChoice(name, i);
                        // EndCombo belongs only to a BeginCombo that returned true, unlike End for
                        // a window.
                        ImGui::EndCombo();
                    }
                    if (readOnly) ImGui::EndDisabled();
                    break;
                }
                case DebugOptionKind::Text:
                    // Passing the text through "%s" keeps a percent sign in it from being taken as
                    // a format.
                    ImGui::LabelText(label.c_str(), "%s", DebugConsole::GetText(*option).c_str());
                    break;
            }
            ImGui::PopID();
        }
    }
}

void DebugPanel::Draw(int width, int height) {
    // A frame is begun even while closed, so ImGui's input state follows the events it saw.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Both backends must have run by now: the SDL one fills in the display size, time step and
    // mouse state that NewFrame reads.
    ImGui::NewFrame();
    if (DebugConsole::isOpen()) {
        // Position and size apply when the window first appears, and later moves by the user
        // stand. A 1080 by 1920 frame gives a window of 972 by 1152.
        ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(static_cast<float>(width) * 0.9f, static_cast<float>(height) * 0.6f),
                                 ImGuiCond_FirstUseEver);
        bool open = true;
        if (ImGui::Begin("Debug console", &open)) {
            ImGui::Text("frame %lld   time %.2f s   %.1f ms",
                        static_cast<long long>(engine::Time::frameCount()), engine::Time::unscaledTime(),
                        engine::Time::unscaledDeltaTime() * 1000.0);
            ImGui::Separator();
            DrawOptions();
        }
        // Called even when Begin returned false, as for a collapsed window; ImGui requires the
        // pair.
        ImGui::End();
        // Begin clears the flag when the window's close button is clicked.
        if (!open) DebugConsole::SetOpen(false);
    }
    // Ends the frame begun above, open or not, since the next NewFrame needs this one finished.
    ImGui::Render();
    // Asked again, because the close button or an option's callback may have closed the console
    // during this frame.
    if (DebugConsole::isOpen()) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace desktop
