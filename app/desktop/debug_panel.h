#pragma once

#include <SDL.h>

namespace desktop {

// The debug console's panel: draws the options game code registered (platform::DebugConsole)
// with Dear ImGui while the console is open. It sees every window event first; while open, the
// mouse and keys it takes do not reach the game.
class DebugPanel {
public:
    DebugPanel(SDL_Window* window, void* glContext);
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    void ProcessEvent(const SDL_Event& event);
    bool wantsMouse() const;
    bool wantsKeyboard() const;
    // Into the bound framebuffer; nothing while the console is closed.
    void Draw(int width, int height);

private:
    void DrawOptions();
};

}  // namespace desktop
