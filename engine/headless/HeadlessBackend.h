#pragma once
// The headless backend: no window, no display, no audio device. It gives the world a manual
// clock (tests step it) or a free-running one (benchmarks, automatic play: 1/60 s per frame as
// fast as the machine goes), keeps each frame's display list for queries, plays scripted touches
// and keys into Input at the start of the frames they are meant for, records sounds, and draws
// the last display list into a PNG with a software renderer on demand.
//
//   World world;
//   HeadlessBackend headless(world);
//   headless.Tap(headless.WorldToScreen({4, 4, 0}));   // press next frame, release the one after
//   headless.Step(2);
//   headless.displayList().FindSprite("b3");
//   headless.SaveScreenshot("/tmp/shot.png");
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/io/SilentAudioBackend.h"
#include "engine/render/DisplayList.h"
#include "engine/render/IRenderBackend.h"

namespace engine {

class RenderSystem;
class SdlFonts;
class SpriteArt;

enum class HeadlessClockMode : uint8_t { Manual = 0, FreeRunning = 1 };

struct HeadlessOptions {
    int width = 1280, height = 720;
    HeadlessClockMode clock = HeadlessClockMode::Manual;
    double frameSeconds = 1.0 / 60.0;
    // Measure and draw text with the real font (as in the window); false keeps the font-free
    // estimate for layout and draws no text in screenshots.
    bool realFonts = true;
};

// The pixels of a screenshot read back, RGBA with the first row at the top, for tests that look at
// what was drawn without touching the backend's own image types.
struct ScreenPixels {
    struct Rgba {
        uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Rgba At(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
    }
};

class HeadlessBackend : public IRenderBackend {
public:
    explicit HeadlessBackend(World& world, HeadlessOptions options = {});
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- frames
    // Runs `frames` frames of frameSeconds each (the manual clock is advanced first).
    void Step(int frames = 1);
    // Runs frames until `seconds` of frame time have passed (at least one frame).
    void StepSeconds(double seconds);
    IClock& clock();
    double frameSeconds() const { return options_.frameSeconds; }

    // --- what was drawn
    void Present(const DisplayList& list) override;
    // Keeps the frame and draws it into the PNG with the software renderer.
    std::string PresentAndCapture(const DisplayList& list, const std::string& path) override;
    const DisplayList& displayList() const { return last_; }
    int64_t framesPresented() const { return presented_; }
    // Empty when written, else what went wrong.
    std::string SaveScreenshot(const std::string& path) const;
    // Reads a PNG (a screenshot) into `out`. Empty when read, else what went wrong.
    static std::string LoadPng(const std::string& path, ScreenPixels& out);
    void Resize(int width, int height);

    // --- scripted input: screen points in pixels, origin bottom-left (as Input reports them).
    // Each event is pushed at the start of a coming frame: `inFrames` 1 is the next frame.
    // Finger 0 is the mouse's left button (a touch too); fingers 1 and up are touches only.
    void Press(Vector2 screen, int finger = 0, int inFrames = 1);
    void Move(Vector2 screen, int finger = 0, int inFrames = 1);
    void Release(Vector2 screen, int finger = 0, int inFrames = 1);
    // Press next frame, release in the frame after.
    void Tap(Vector2 screen, int finger = 0);
    // Press next frame, move in `frames` even steps, release in the frame after the last move.
    void Drag(Vector2 from, Vector2 to, int frames, int finger = 0);
    void Key(KeyCode key, bool down, int inFrames = 1);
    // Down next frame, up in the frame after (the back key: PressKey(KeyCode::Escape)).
    void PressKey(KeyCode key);
    size_t pendingInput() const { return script_.size(); }
    // A world point through the main camera, for the calls above.
    Vector2 WorldToScreen(Vector3 world) const;

    SilentAudioBackend& audio() { return audio_; }
    // How many times a font file was read for the real fonts; -1 without them.
    int fontFileReads() const;

private:
    enum class EventKind : uint8_t { Press, Move, Release, Key };
    struct Scripted {
        int64_t frame;
        EventKind kind;
        int finger;
        Vector2 position;
        KeyCode key;
        bool down;
    };
    void Schedule(Scripted e, int inFrames);
    void PushDue();

    World& world_;
    HeadlessOptions options_;
    ManualClock manual_;
    FreeRunningClock free_;
    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SpriteArt> art_;
    std::shared_ptr<RenderSystem> render_;
    SilentAudioBackend audio_;
    DisplayList last_;
    int64_t presented_ = 0;
    std::vector<Scripted> script_;
    HookId inputHook_ = 0, audioHook_ = 0;
};

}  // namespace engine
