#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/draw_counts.h"
#include "app/desktop/frame_times.h"

namespace engine {
class Application;
}

namespace desktop {

struct FrontEndOptions {
    // The window's size in pixels: a phone in portrait by default.
    int width = 540;
    int height = 960;
    // False: no window at all (SDL's offscreen driver, through EGL) for screenshots and timings.
    bool showWindow = true;
    // Waits for the GPU at the end of each draw, so draw times are what the frame really cost.
    bool timeDraws = false;
    // Every shape at its finest detail and none left out: the drawing as it was, to compare with.
    bool fullDetail = false;
    std::string title = "Sidestrike";
};

// The desktop front end: an SDL2 window with an OpenGL 3.3 context that, in the Draw phase of
// each frame, draws the scene's render models and then the UI canvas and the debug console; it
// turns the mouse and touches into Input touches (the mouse is finger Input::kMouseFingerId,
// touches 1 and up), keys into key events and the window's size into the screen's. F1 or the
// backquote key opens and closes the debug console. While the ad SDK stand-in has an ad open, a
// full-screen ad panel covers the game; minimising the window pauses the application and
// restoring it resumes it. Frames are drawn into an offscreen buffer and
// copied to the window, so a screenshot is the same with or without one.
class FrontEnd {
public:
    // Opens the window (or the offscreen surface) and the GL context; null with a message when
    // there is no usable OpenGL 3.3.
    static std::unique_ptr<FrontEnd> Open(const FrontEndOptions& options, std::string& error);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Draws in the application's Draw phase, gives it the window's size as the screen and plays
    // its sounds. The application may outlive the front end: its hook then does nothing.
    void Attach(engine::Application& app);
    // Window and input events since the last call; false once the window was closed.
    bool PumpEvents();
    // Shows the frame drawn in the last Draw phase.
    void Present();
    // Writes the last drawn frame as PNG; false with a message when none was drawn or the file
    // cannot be written.
    bool SaveScreenshot(const std::string& file, std::string& error) const;
    // Seconds the Draw phases took, kept only with FrontEndOptions::timeDraws.
    const FrameTimes& drawTimes() const;
    void ClearDrawTimes();
    // What the last frame drew.
    const DrawCounts& drawCounts() const;
    int width() const;
    int height() const;
    // The GL version and renderer, and SDL's video driver.
    std::string description() const;

    struct Impl;

private:
    explicit FrontEnd(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace desktop
