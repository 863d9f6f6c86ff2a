/*
 * Connects the engine to an SDL window: it opens the window and OpenGL context, turns window
 * events into engine input, and draws each frame offscreen to be shown or saved. Open builds
 * everything inside Impl and returns null with an error text when a step fails. Attach hooks
 * DrawFrame into the application's frame; after that PumpEvents feeds input, the hook draws, and
 * Present copies the finished picture to the window. Teardown runs in the order that GL and SDL
 * need.
 */
#include "app/desktop/front_end.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

#include "app/desktop/ad_panel.h"
#include "app/desktop/debug_panel.h"
#include "app/desktop/frame_target.h"
#include "app/desktop/key_map.h"
#include "app/desktop/leak_check.h"
#include "app/desktop/scene_renderer.h"
#include "app/desktop/text_cache.h"
#include "app/desktop/tone_output.h"
#include "app/desktop/ui_renderer.h"
#include "engine/audio/audio_manager.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_system.h"
#include "platform/debug/debug_console.h"

namespace desktop {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

// Holds all that the front end owns. Open may drop it half built, so the destructor checks what
// was really started or created.
struct FrontEnd::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdlStarted = false;
    bool opensUrls = false;
    bool visible = false;
    bool timeDraws = false;
    int width = 0;
    int height = 0;

    // Made once the context is current, dropped before it goes.
    std::unique_ptr<FrameTarget> target;
    std::unique_ptr<TextCache> text;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UIRenderer> ui;
    std::unique_ptr<AdPanel> ad;
    std::unique_ptr<DebugPanel> panel;
    std::unique_ptr<ToneOutput> sound;

    // The Draw hook reaches the front end through this; null once it is gone.
    std::shared_ptr<Impl*> self = std::make_shared<Impl*>(this);
    // Set at the end of the first DrawFrame. Until then Present does nothing and SaveScreenshot
    // reports an error.
    bool drawn = false;
    // Only the first GL error is logged, since a lasting one would otherwise add a line for each
    // frame.
    bool glErrorReported = false;
    FrameTimes drawTimes;
    DrawCounts counts;
    bool fullDetail = false;

    // The last state seen, so SendPause goes out only on a change: SDL also sends "restored" when
    // a maximised window returns to normal size.
    bool minimised = false;
    // True while the game holds a left-button press. A press taken by the debug panel never sets
    // it.
    bool mouseTouch = false;
    std::set<int> mouseButtons;
    // Keys whose press the game was given. Only these get a release.
    std::set<engine::KeyCode> keysDown;
    // SDL's finger ids mapped to the small numbers the engine sees. An entry lasts from finger
    // down to finger up or cancel.
    std::map<SDL_FingerID, int> fingers;

    // Clearing the shared slot comes first, so a Draw hook that the application still holds finds
    // null and draws nothing.
    ~Impl() {
        *self = nullptr;
        // The audio manager has to let go of the output before `sound` is destroyed below.
        if (engine::Application::Current() && sound) engine::AudioManager::SetOutput(nullptr);
        if (opensUrls) engine::Application::urlOpener = nullptr;
        // Users go before what they use: ad and ui hold references to text, and ui's texture
        // lookup points into scene. All of these go while the GL context still exists.
        panel.reset();
        ad.reset();
        ui.reset();
        scene.reset();
        text.reset();
        target.reset();
        sound.reset();
        // Before SDL unloads the driver, so the leak checker can still name what it keeps.
        KeepDriverLibrariesLoaded();
        // The context goes before its window, and both before SDL itself.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdlStarted) SDL_Quit();
    }

    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        // Falls back to the window size, and then to 1, so width and height are never below 1.
        if (w < 1 || h < 1) SDL_GetWindowSize(window, &w, &h);
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
        // Without an application only the two fields are kept. Attach calls this again to pass the
        // size on.
        if (!engine::Application::Current()) return;
        engine::Screen::SetResolution(width, height);
        // The offscreen driver knows no density; the phone default stays then.
        float dpi = 0;
        const int display = SDL_GetWindowDisplayIndex(window);
        if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
            // A window 1000 units wide with 2000 drawable pixels on a 96 dpi display gives 192.
            int ww = 0;
            SDL_GetWindowSize(window, &ww, nullptr);
            // Drawable pixels per inch: a high-density window has more of them than the display reports.
            engine::Screen::SetDpi(ww > 0 ? dpi * static_cast<float>(width) / static_cast<float>(ww) : dpi);
        }
    }

    // Window coordinates to screen pixels, origin bottom left.
    Vector2 ToScreen(int x, int y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const float sx = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(height) / static_cast<float>(wh) : 1.0f;
        // The half aims at the middle of the pixel, and y is turned over: with 800 pixels for 800
        // window units, y = 0 gives 799.5 and y = 799 gives 0.5.
        return {(static_cast<float>(x) + 0.5f) * sx,
                static_cast<float>(height) - (static_cast<float>(y) + 0.5f) * sy};
    }

    // Ends the touches and keys the game holds when the window loses focus, as their releases may
    // go to another window and leave them stuck. Emptying the records also keeps a late release
    // from being sent a second time.
    void CancelPresses() {
        if (mouseTouch) Input::QueueTouch(Input::kMouseFingerId, TouchPhase::Canceled, {0, 0});
        mouseTouch = false;
        for (auto& [id, finger] : fingers) Input::QueueTouch(finger, TouchPhase::Canceled, {0, 0});
        fingers.clear();
        for (engine::KeyCode key : keysDown) Input::QueueKey(key, false);
        keysDown.clear();
    }

    // Returns the number the finger already has, or gives it the lowest free one from 1 up: with 1
    // and 3 in use, a new finger gets 2.
    int FingerFor(SDL_FingerID id) {
        if (auto it = fingers.find(id); it != fingers.end()) return it->second;
        int next = 1;
        auto taken = [&](int n) {
            for (auto& [k, v] : fingers)
                if (v == n) return true;
            return false;
        };
        while (taken(next)) ++next;
        fingers[id] = next;
        return next;
    }

    // The panel sees the event first, then its capture flags decide whether a new press reaches
    // the game. Moves and releases of presses the game already has are passed on regardless, so
    // none of them stays down because the pointer or focus moved to the panel.
    void Handle(const SDL_Event& e, bool& open) {
        if (panel) panel->ProcessEvent(e);
        const bool panelMouse = panel && panel->wantsMouse();
        const bool panelKeys = panel && panel->wantsKeyboard();
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelPresses();
                // A phone app goes to the background when minimised, and comes back when restored.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    const bool minimise = e.window.event == SDL_WINDOWEVENT_MINIMIZED;
                    if (minimise != minimised && engine::Application::Current())
                        engine::Application::Current()->SendPause(minimise);
                    minimised = minimise;
                }
                break;
            case SDL_KEYDOWN: {
                // SDL repeats key-down events while a key is held, and the engine should get one
                // press.
                if (e.key.repeat) break;
                // Tested before panelKeys, so the console can be closed even while one of its
                // fields has the keyboard.
                if (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE) {
                    platform::DebugConsole::SetOpen(!platform::DebugConsole::isOpen());
                    break;
                }
                const engine::KeyCode key = ToKeyCode(e.key.keysym.sym);
                if (key == engine::KeyCode::None || panelKeys) break;
                if (keysDown.insert(key).second) Input::QueueKey(key, true);
                break;
            }
            case SDL_KEYUP: {
                const engine::KeyCode key = ToKeyCode(e.key.keysym.sym);
                // A key whose press went to the panel is not in the set, so its release is dropped
                // too.
                if (keysDown.erase(key)) Input::QueueKey(key, false);
                break;
            }
            case SDL_MOUSEBUTTONDOWN: {
                // Touches come as finger events; SDL's mouse copies of them are dropped.
                if (e.button.which == SDL_TOUCH_MOUSEID || panelMouse) break;
                const Vector2 p = ToScreen(e.button.x, e.button.y);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (!mouseTouch) Input::QueueTouch(Input::kMouseFingerId, TouchPhase::Began, p);
                    mouseTouch = true;
                } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
                    // The engine gets 1 for right and 2 for middle, while the left button travels
                    // as a touch.
                    const int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    if (mouseButtons.insert(button).second) Input::QueueMouseButton(button, true, p);
                }
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                // Not checked against the panel: the release of a press that began in the game
                // must arrive wherever the pointer is now.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const Vector2 p = ToScreen(e.button.x, e.button.y);
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (mouseTouch) Input::QueueTouch(Input::kMouseFingerId, TouchPhase::Ended, p);
                    mouseTouch = false;
                } else {
                    const int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    if (mouseButtons.erase(button)) Input::QueueMouseButton(button, false, p);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                const Vector2 p = ToScreen(e.motion.x, e.motion.y);
                // A press that began in the game is followed to its end, panel or not.
                if (mouseTouch)
                    Input::QueueTouch(Input::kMouseFingerId, TouchPhase::Moved, p);
                else if (!panelMouse)
                    Input::QueueMouseMove(p);
                break;
            }
            case SDL_MOUSEWHEEL:
                if (!panelMouse && e.wheel.which != SDL_TOUCH_MOUSEID)
                    Input::QueueScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions run from 0 to 1 from the top left, so y = 0.25 in a height of
                // 800 becomes 600.
                const Vector2 p{e.tfinger.x * static_cast<float>(width),
                                (1.0f - e.tfinger.y) * static_cast<float>(height)};
                if (e.type == SDL_FINGERDOWN) {
                    // No entry is made for a finger the panel takes, so its later moves and lift
                    // find nothing and are ignored.
                    if (panelMouse) break;
                    Input::QueueTouch(FingerFor(e.tfinger.fingerId), TouchPhase::Began, p);
                } else if (auto it = fingers.find(e.tfinger.fingerId); it != fingers.end()) {
                    Input::QueueTouch(it->second,
                                      e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p);
                    if (e.type == SDL_FINGERUP) fingers.erase(it);
                }
                break;
            }
            default:
                break;
        }
    }

    // Draws one whole frame into the offscreen target: the scene, then the UI, the ad panel and
    // the debug panel, each over the ones before. The text cache's frame ends after ui and ad,
    // which both draw from it.
    void DrawFrame() {
        const auto start = std::chrono::steady_clock::now();
        // Picks up a size change from the events handled since the last frame; otherwise it
        // returns at once.
        target->Resize(width, height);
        scene->Draw(*target);
        // The three that follow draw into whichever framebuffer is bound, so the target is bound
        // for them here.
        target->Bind();
        ui->Draw(engine::UISystem::BuildDrawList(), width, height);
        ad->Draw(width, height);
        panel->Draw(width, height);
        text->EndFrame();
        // Replaces the whole struct, so the UI figures have to be filled in afterwards.
        counts = scene->counts();
        counts.uiDraws = ui->draws();
        counts.uiTriangles = ui->triangles();
        if (timeDraws) {
            // GL calls can return before their work is done. Waiting here makes the measured time
            // include the drawing, but it stalls, so it happens only when timing was asked for.
            glFinish();
            drawTimes.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        drawn = true;
        if (const GLenum error = glGetError(); error != GL_NO_ERROR && !glErrorReported) {
            glErrorReported = true;
            engine::Log::Warning("Desktop: OpenGL error " + std::to_string(error) + " while drawing");
        }
    }
};

FrontEnd::FrontEnd(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FrontEnd::~FrontEnd() = default;

// An early return drops `impl`, whose destructor undoes the steps taken so far. Each such return
// first sets `error`.
std::unique_ptr<FrontEnd> FrontEnd::Open(const FrontEndOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->visible = options.showWindow;
    impl->timeDraws = options.timeDraws;
    impl->fullDetail = options.fullDetail;
    // No window: SDL's offscreen driver draws through EGL with no display at all.
    if (!options.showWindow) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL reads the driver variable set above during this call, so the variable has to come first.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Set only after success, because the destructor calls SDL_Quit on the strength of it.
    impl->sdlStarted = true;
    // Given a display it cannot open, SDL settles for a driver that shows nothing.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (options.showWindow && (driver == "offscreen" || driver == "dummy" || driver.empty())) {
        error = "the display cannot be opened (SDL could only start its \"" + driver + "\" video driver)";
        return nullptr;
    }
    // These take effect when the window and context are created, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.showWindow ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) {
        error = std::string("cannot open a window with OpenGL (video driver ") +
                (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + "): " + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("cannot create an OpenGL 3.3 core context (video driver ") +
                SDL_GetCurrentVideoDriver() + "): " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // The version is major times ten plus minor, so 33 means 3.3 and 21 is reported as "2.1". The
    // query needs the context made current above.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // The game paces its own frames.
    SDL_GL_SetSwapInterval(0);
    // Gives width and height their real values before the frame target is built from them.
    impl->UpdateSize();
    try {
        // The text cache comes before ui and ad, which keep references to it, and the scene before
        // the lookup that points into it. An exception from one of these steps ends as the error
        // text.
        impl->target = std::make_unique<FrameTarget>();
        impl->target->Resize(impl->width, impl->height);
        impl->text = std::make_unique<TextCache>();
        impl->scene = std::make_unique<SceneRenderer>();
        impl->scene->SetFullDetail(impl->fullDetail);
        impl->ui = std::make_unique<UIRenderer>(*impl->text);
        impl->ad = std::make_unique<AdPanel>(*impl->text);
        // The lookup keeps a plain pointer, which holds because the destructor drops ui before
        // scene.
        SceneRenderer* scene = impl->scene.get();
        impl->ui->SetTextureLookup([scene](const engine::Object* o) { return scene->TextureOf(o); });
        impl->panel = std::make_unique<DebugPanel>(impl->window, impl->context);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    // A window someone listens to gets sound; offscreen runs stay silent.
    if (options.showWindow) impl->sound = std::make_unique<ToneOutput>();
    // Only a window a person sees opens pages in the system browser.
    if (options.showWindow) {
        // Remembers that the opener was set here, so an Impl that never set one does not clear it
        // on the way out.
        impl->opensUrls = true;
        // Captures nothing, so the function does not depend on this front end's lifetime.
        engine::Application::urlOpener = [](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) != 0)
                engine::Log::Warning("FrontEnd: cannot open " + url + ": " + SDL_GetError());
        };
    }
    return std::unique_ptr<FrontEnd>(new FrontEnd(std::move(impl)));
}

// Sends size and density on once more, since Open may have run before there was an application to
// take them.
void FrontEnd::Attach(engine::Application& app) {
    impl_->UpdateSize();
    // The hook may stay registered after the front end is gone. Holding only a weak pointer, it
    // then fails to lock and draws nothing.
    std::weak_ptr<Impl*> weak = impl_->self;
    app.AddHook(engine::FrameHook::Draw, [weak] {
        if (auto slot = weak.lock(); slot && *slot) (*slot)->DrawFrame();
    });
    if (impl_->sound && impl_->sound->open()) engine::AudioManager::SetOutput(impl_->sound.get());
}

// Empties the whole event queue, even past a quit event, and returns false if the user asked to
// close.
bool FrontEnd::PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->Handle(e, open);
    return open;
}

void FrontEnd::Present() {
    if (!impl_->visible || !impl_->drawn) return;
    int w = 0, h = 0;
    // Asked afresh, because the window may have changed size since the frame was drawn; the copy
    // is then stretched to fit.
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    impl_->target->BlitToWindow(w, h);
    SDL_GL_SwapWindow(impl_->window);
}

bool FrontEnd::SaveScreenshot(const std::string& file, std::string& error) const {
    if (!impl_->drawn) {
        error = "no frame was drawn, so there is no screenshot to write";
        return false;
    }
    // The rows come top first, the order in which the PNG writer takes them.
    std::vector<uint8_t> pixels = impl_->target->ReadPixels();
    // A screenshot is opaque whatever blending left in the alpha channel.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    const int w = impl_->target->width(), h = impl_->target->height();
    // The last argument is the length of a row in bytes, four per pixel. The writer returns 0 on
    // failure.
    if (!stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = "cannot write the screenshot to " + file;
        return false;
    }
    return true;
}

// Stays empty unless the options asked for timed draws.
const FrameTimes& FrontEnd::drawTimes() const {
    return impl_->drawTimes;
}
void FrontEnd::ClearDrawTimes() {
    impl_->drawTimes.Clear();
}
// All zero until the first frame is drawn, and replaced by each later one.
const DrawCounts& FrontEnd::drawCounts() const {
    return impl_->counts;
}
int FrontEnd::width() const {
    return impl_->width;
}
int FrontEnd::height() const {
    return impl_->height;
}

std::string FrontEnd::description() const {
    // glGetString gives null on an error, and a std::string must not be built from null, so "?"
    // stands in.
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    return "OpenGL " + str(GL_VERSION) + ", " + str(GL_RENDERER) + ", video driver " +
           (driver ? driver : "?");
}

}  // namespace desktop
