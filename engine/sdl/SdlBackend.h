#pragma once
// The window backend: an SDL2 window (resizable, 1280 x 720 at first) with an accelerated renderer
// and vertical sync, or the software renderer when no accelerated one exists; the UI font; the
// mixer (or the silent recorder when no audio device opens); and the events of each frame turned
// into Input: the left mouse button is touch 0 as well, finger events are touches 1 and up,
// Escape (and the Android back key) is the back key. Closing the window asks the world to quit;
// focus and minimising reach the components as application notices.
//
//   World world;
//   SdlBackend window(world);
//   if (!window.Open(&error)) ...            // no display: say so, suggest --headless
//   while (!world.quitRequested()) world.RunFrame();
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/IRenderBackend.h"

namespace engine {

class RenderSystem;
class SdlAudioBackend;
class SdlFonts;
class SdlPainter;
class SpriteArt;

struct SdlBackendOptions {
    int width = 1280, height = 720;
    std::string title = "Nestwell";
    bool vsync = true;
    bool audio = true;
    double targetFps = 60;  // pacing when the renderer has no vertical sync
};

class SdlBackend : public IRenderBackend {
public:
    explicit SdlBackend(World& world, SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and hooks into the world (clock, input, rendering, audio). False, with
    // the reason, when there is no display or no renderer.
    bool Open(std::string* error);
    bool isOpen() const { return renderer_ != nullptr; }

    void Present(const DisplayList& list) override;
    // Draws the frame, reads it back from the renderer into the PNG, then presents it.
    std::string PresentAndCapture(const DisplayList& list, const std::string& path) override;
    // Writes the next presented frame to a PNG; the result shows in lastScreenshotError().
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    const std::string& lastScreenshotError() const { return screenshotError_; }

    bool softwareRenderer() const { return software_; }
    bool vsync() const { return vsync_; }
    SdlFonts& fonts() { return *fonts_; }
    RealClock& clock() { return clock_; }

private:
    void PollEvents();
    void HandleEvent(const SDL_Event& e);
    void UpdateScreenSize();
    Vector2 WindowToScreen(float x, float y) const;
    void Pace();

    World& world_;
    SdlBackendOptions options_;
    RealClock clock_;
    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SpriteArt> art_;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<SdlAudioBackend> audio_;
    std::shared_ptr<RenderSystem> render_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool software_ = false, vsync_ = false;
    HookId inputHook_ = 0, audioHook_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    int windowW_ = 0, windowH_ = 0, outputW_ = 0, outputH_ = 0;
    std::string screenshotPath_, screenshotError_;
    uint64_t lastPresent_ = 0;
};

}  // namespace engine
