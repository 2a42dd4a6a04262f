/*
 * Connects a World to an SDL window: input events go in, display lists come out as frames, and
 * sound, fonts and sprite sizes are plugged into the engine's global slots. Open builds everything
 * in order of dependence and registers a hook that polls events in the input phase; Present then
 * draws and paces a frame. Screen coordinates handed to the engine are output pixels with y
 * pointing up, so SDL positions are scaled and flipped. The destructor unplugs the slots before it
 * destroys what they point to.
 */
#include "engine/sdl/SdlBackend.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Input.h"
#include "engine/io/Audio.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlPainter.h"
#include "engine/sdl/SpriteArt.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// Maps the few keys the engine is told about; HandleEvent drops the rest, which come back as None.
// The Android back button counts as Escape.
KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_F1:
            return KeyCode::F1;
        default:
            return KeyCode::None;
    }
}

// Input counts buttons as 0 left, 1 right, 2 middle.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        // Side buttons have no number in Input; -1 makes HandleEvent skip them.
        default:
            return -1;
    }
}
}  // namespace

SdlBackend::SdlBackend(World& world, SdlBackendOptions options)
    : world_(world), options_(std::move(options)) {}

// Also cleans up after an Open that failed halfway, hence the checks on what exists.
SdlBackend::~SdlBackend() {
    // The input hook captures `this`, so it has to go before the members it uses.
    if (inputHook_)
        world_.RemoveHook(inputHook_);
    if (audioHook_)
        world_.RemoveHook(audioHook_);
    // Global slots are cleared only while they still point to this backend's objects; one that was
    // installed by someone else since then stays in place.
    if (render_ && render_->backend() == this)
        render_->SetBackend(nullptr);
    if (audio_ && &Audio::backend() == audio_.get())
        Audio::SetBackend(nullptr);
    if (fonts_ && &FontMetrics::Current() == fonts_.get())
        FontMetrics::SetCurrent(nullptr);
    if (art_ && Image::spriteInfo() == art_.get())
        Image::SetSpriteInfo(nullptr);
    if (&world_.clock() == &clock_)
        world_.SetClock(nullptr);
    // The painter refers to the sprite art, and textures must go before their renderer, which in
    // turn goes before its window. Fonts outlast the art, which was given a pointer to them.
    painter_.reset();
    art_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    audio_.reset();
    fonts_.reset();
    // Balances the one init call in Open. Only these subsystems are quit, so other users of SDL
    // keep theirs.
    if (videoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Returns false with a reason in `error`, which may be null. What was already created stays for
// the destructor to release. The failing exits come before the world and the global slots are
// touched, so a failed Open leaves both as they were.
bool SdlBackend::Open(std::string* error) {
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    // On the desktop a display is named by DISPLAY (X11) or WAYLAND_DISPLAY; without either there
    // is nothing to open (probing would only print the libraries' complaints).
    const bool driverChosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
#if defined(__linux__)
    if (!driverChosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        return fail("no display found");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(std::string("no display: ") + SDL_GetError());
    videoStarted_ = true;
    // Without a display SDL falls back to an invisible window; unless asked for, that is no window.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !driverChosen)
        return fail("no display found");
    // Linear filtering for scaled textures. SDL reads this when a texture is created, so it has to
    // be set before the art and painter make theirs.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches arrive as finger events; the mice SDL would make of them are left out below.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options_.width, options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_)
        return fail(std::string("cannot open a window: ") + SDL_GetError());
    // An accelerated renderer is tried first; the software one is the fallback and is requested
    // without vsync.
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
        return fail(std::string("cannot make a renderer: ") + SDL_GetError());
    // Asks what was really granted, as vsync is a request that may not be met. Present relies on
    // vsync_ to decide whether it must wait by itself.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;

    // The object is kept even when no font opened, but then it is neither made the current metrics
    // nor passed to the art.
    fonts_ = std::make_unique<SdlFonts>();
    if (!fonts_->ok())
        std::fprintf(stderr, "[sdl] no UI font could be opened; text stays invisible\n");
    else
        FontMetrics::SetCurrent(fonts_.get());
    art_ = std::make_unique<SpriteArt>(fonts_->ok() ? fonts_.get() : nullptr);
    Image::SetSpriteInfo(art_.get());
    painter_ = std::make_unique<SdlPainter>(renderer_, *art_);

    // Sound is optional: a failure prints a note, drops the object and does not fail Open.
    if (options_.audio) {
        audio_ = std::make_unique<SdlAudioBackend>();
        if (audio_->ok()) {
            Audio::SetBackend(audio_.get());
        } else {
            std::fprintf(stderr, "[sdl] no audio output (%s); sounds are recorded, not played\n",
                         audio_->error().c_str());
            audio_.reset();
        }
    }
    // Attached with or without a device; the destructor removes this hook.
    audioHook_ = Audio::Attach(world_);

    UpdateScreenSize();
    world_.SetClock(&clock_);
    inputHook_ = world_.AddHook(FramePhase::Input, [this] {
        // Last frame's edges end before this frame's events arrive.
        Input::BeginFrame();
        PollEvents();
    });
    render_ = world_.GetService<RenderSystem>();
    render_->SetBackend(this);
    // Gives the first frame a starting point, so Pace does not measure from zero.
    lastPresent_ = SDL_GetPerformanceCounter();
    return true;
}

// On high-DPI displays the window size, in which mouse positions arrive, differs from the output
// size in pixels. Both are kept for WindowToScreen; if the output size cannot be read they are
// taken as equal.
void SdlBackend::UpdateScreenSize() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_) != 0) {
        outputW_ = windowW_;
        outputH_ = windowH_;
    }
    Input::SetScreenSize({static_cast<float>(outputW_), static_cast<float>(outputH_)});
}

// Scales window units to pixels and flips y. With an 800 x 600 window on a 1600 x 1200 output,
// (100, 50) becomes (200, 1150 - 50 = 1100). A zero-sized window gets scale 1 instead of a
// division by zero.
Vector2 SdlBackend::WindowToScreen(float x, float y) const {
    float sx = windowW_ > 0 ? static_cast<float>(outputW_) / static_cast<float>(windowW_) : 1.f;
    float sy = windowH_ > 0 ? static_cast<float>(outputH_) / static_cast<float>(windowH_) : 1.f;
    return {x * sx, static_cast<float>(outputH_) - y * sy};
}

void SdlBackend::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            world_.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    world_.NotifyApplicationFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    world_.NotifyApplicationFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    world_.NotifyApplicationPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    world_.NotifyApplicationPause(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A mouse event made from a touch would report the same tap twice, as the finger
            // events below already cover it.
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            if (int b = ButtonOf(e.button.button); b >= 0)
                Input::PushMouseButton(
                    b, e.type == SDL_MOUSEBUTTONDOWN,
                    WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            Input::PushMouseMove(
                WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers become touches 1 and up (touch 0 is the mouse), the lowest free number first.
            int id = 0;
            if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                id = it->second;
            } else {
                // A move or lift of a finger whose press was not seen has no touch number and is
                // ignored.
                if (e.type != SDL_FINGERDOWN)
                    break;
                // Numbers are reused: with fingers 1 and 2 down, lifting 1 makes the next press 1
                // again, while 2 keeps its number.
                id = 1;
                while (std::any_of(fingers_.begin(), fingers_.end(),
                                   [id](const auto& f) { return f.second == id; }))
                    ++id;
                fingers_[e.tfinger.fingerId] = id;
            }
            // Finger positions come as fractions of the window from the top left, so they are
            // multiplied by the output size directly: y = 0.25 on a height of 1200 becomes 900.
            Vector2 p{e.tfinger.x * static_cast<float>(outputW_),
                      (1 - e.tfinger.y) * static_cast<float>(outputH_)};
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            Input::PushFinger(id, phase, p);
            // Freed after the Ended touch is pushed, so the release still carries the finger's
            // number.
            if (e.type == SDL_FINGERUP)
                fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL send further key-downs; skipping them leaves one press per
            // hold.
            if (e.type == SDL_KEYDOWN && e.key.repeat)
                break;
            KeyCode k = KeyOf(e.key.keysym.sym);
            if (k != KeyCode::None)
                Input::PushKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

// Draws the list, saves a requested screenshot, shows the frame and waits if vsync does not.
// Before a successful Open there may be no renderer, and the call does nothing.
void SdlBackend::Present(const DisplayList& list) {
    if (!renderer_)
        return;
    painter_->Draw(list);
    // The pixels must be read before SDL_RenderPresent, after which the back buffer's content is
    // undefined. Clearing the path makes the request last for one frame.
    if (!screenshotPath_.empty()) {
        screenshotError_ = SdlPainter::ReadPixelsToPng(renderer_, screenshotPath_);
        screenshotPath_.clear();
    }
    SDL_RenderPresent(renderer_);
    if (!vsync_)
        Pace();
    // Taken after the wait, so the next interval covers the whole time between two frames.
    lastPresent_ = SDL_GetPerformanceCounter();
}

// Leaves the path for Present to pick up and returns what the PNG writer reported, so the captured
// frame is shown on screen as well.
std::string SdlBackend::PresentAndCapture(const DisplayList& list, const std::string& path) {
    if (!renderer_)
        return "no window to capture " + path + " from";
    screenshotPath_ = path;
    Present(list);
    return screenshotError_;
}

// Sleeps for the rest of the frame's time; a target of 0 or less means no limit. At 60 fps a frame
// lasts 16.67 ms, so after 5 ms of work the 11.67 left are cut to a delay of 11. A late frame does
// not wait.
void SdlBackend::Pace() {
    if (options_.targetFps <= 0)
        return;
    double frame = 1.0 / options_.targetFps;
    double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - lastPresent_) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
    if (elapsed < frame)
        SDL_Delay(static_cast<Uint32>((frame - elapsed) * 1000.0));
}

}  // namespace engine
