/*
 * Drives a world with no window by installing its own clock, font metrics, sprite information,
 * audio and render backend, and takes each one back on destruction. Scripted touches and keys wait
 * in one list sorted by frame number, and a hook in the input phase hands the due ones to Input as
 * the world runs its frames. Rendering ends in a kept copy of the display list, which screenshots
 * are drawn from later. The world is held by reference and used again in the destructor, so it
 * must outlive this object.
 */
#include "engine/headless/HeadlessBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/io/Audio.h"
#include "engine/render/Camera.h"
#include "engine/render/FontMetrics.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlPainter.h"
#include "engine/sdl/SpriteArt.h"
#include "engine/ui/Image.h"

namespace engine {

HeadlessBackend::HeadlessBackend(World& world, HeadlessOptions options)
    : world_(world), options_(options), free_(options.frameSeconds) {
    Input::Reset();
    Input::SetScreenSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
    // The world gets a pointer to a clock stored in this object, which is why the destructor has
    // to withdraw it.
    world_.SetClock(&clock());
    // When the fonts fail to load, fonts_ goes back to null, so from here on the backend behaves
    // as if realFonts had been false.
    if (options_.realFonts) {
        fonts_ = std::make_unique<SdlFonts>();
        if (fonts_->ok())
            FontMetrics::SetCurrent(fonts_.get());
        else
            fonts_.reset();
    }
    art_ = std::make_unique<SpriteArt>(fonts_.get());
    Image::SetSpriteInfo(art_.get());
    Audio::SetBackend(&audio_);
    audioHook_ = Audio::Attach(world_);
    inputHook_ = world_.AddHook(FramePhase::Input, [this] {
        // Last frame's edges end before this frame's scripted events arrive.
        Input::BeginFrame();
        PushDue();
    });
    render_ = world_.GetService<RenderSystem>();
    render_->SetBackend(this);
}

// Both hooks must go first, since the input hook captures this. Each shared slot is cleared only
// if it still holds this backend's object, so a backend installed later keeps its own.
HeadlessBackend::~HeadlessBackend() {
    world_.RemoveHook(inputHook_);
    world_.RemoveHook(audioHook_);
    if (render_->backend() == this)
        render_->SetBackend(nullptr);
    if (&Audio::backend() == &audio_)
        Audio::SetBackend(nullptr);
    if (fonts_ && &FontMetrics::Current() == fonts_.get())
        FontMetrics::SetCurrent(nullptr);
    if (Image::spriteInfo() == art_.get())
        Image::SetSpriteInfo(nullptr);
    if (&world_.clock() == &clock())
        world_.SetClock(nullptr);
}

int HeadlessBackend::fontFileReads() const {
    return fonts_ ? fonts_->fileReads() : -1;
}

IClock& HeadlessBackend::clock() {
    if (options_.clock == HeadlessClockMode::FreeRunning)
        return free_;
    return manual_;
}

// Quitting is checked before each frame, so fewer than `frames` may run, and zero or a negative
// count runs none.
void HeadlessBackend::Step(int frames) {
    for (int i = 0; i < frames && !world_.quitRequested(); ++i) {
        if (options_.clock == HeadlessClockMode::Manual)
            manual_.Advance(options_.frameSeconds);
        world_.RunFrame();
    }
}

void HeadlessBackend::StepSeconds(double seconds) {
    // Rounds to the nearest whole frame: at 1/60 s, 0.03 s is 1.8 frames, and 2.3 truncates to 2.
    // Anything shorter still runs one.
    int frames = std::max(1, static_cast<int>(seconds / options_.frameSeconds + 0.5));
    Step(frames);
}

void HeadlessBackend::Present(const DisplayList& list) {
    // Copying into the kept list reuses its storage, so a warm frame allocates nothing.
    last_ = list;
    ++presented_;
}

std::string HeadlessBackend::PresentAndCapture(const DisplayList& list, const std::string& path) {
    Present(list);
    return SaveScreenshot(path);
}

std::string HeadlessBackend::SaveScreenshot(const std::string& path) const {
    // Works on a copy, so a list without a size can borrow the configured one while the kept frame
    // stays unchanged.
    DisplayList list = last_;
    if (list.width <= 0 || list.height <= 0) {
        list.width = options_.width;
        list.height = options_.height;
    }
    return SdlPainter::SavePng(list, *art_, path);
}

std::string HeadlessBackend::LoadPng(const std::string& path, ScreenPixels& out) {
    // Cleared first, so a failed read leaves no pixels from an earlier image.
    out = {};
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw)
        return "cannot read " + path + ": " + IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s)
        return "cannot convert " + path + ": " + SDL_GetError();
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    // Copied row by row because a surface's pitch may exceed its width times 4, while `rgba` has
    // no padding between rows.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return {};
}

void HeadlessBackend::Resize(int width, int height) {
    options_.width = width;
    options_.height = height;
    Input::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

Vector2 HeadlessBackend::WorldToScreen(Vector3 world) const {
    // The camera lookup takes no world, so this one is made current for it and the previous one is
    // then restored. If there was none, this world stays current. Without a main camera, x and y
    // come back unchanged.
    World* previous = World::CurrentOrNull();
    world_.MakeCurrent();
    Camera* cam = Camera::main();
    Vector2 out = cam ? Vector2(cam->WorldToScreenPoint(world)) : Vector2(world.x, world.y);
    if (previous)
        previous->MakeCurrent();
    return out;
}

void HeadlessBackend::Schedule(Scripted e, int inFrames) {
    // Anything below 1 counts as 1, so an event never lands in the frame already counted: at frame
    // count 10, both 0 and 1 give frame 11.
    e.frame = world_.time().frameCount + std::max(1, inFrames);
    // Kept in frame order; events of one frame keep the order in which they were scripted.
    auto at = std::upper_bound(script_.begin(), script_.end(), e.frame,
                               [](int64_t f, const Scripted& s) { return f < s.frame; });
    script_.insert(at, e);
}

void HeadlessBackend::Press(Vector2 screen, int finger, int inFrames) {
    // The leading 0 is only a placeholder for the frame number, which Schedule fills in.
    Schedule({0, EventKind::Press, finger, screen, KeyCode::None, true}, inFrames);
}
void HeadlessBackend::Move(Vector2 screen, int finger, int inFrames) {
    Schedule({0, EventKind::Move, finger, screen, KeyCode::None, true}, inFrames);
}
void HeadlessBackend::Release(Vector2 screen, int finger, int inFrames) {
    Schedule({0, EventKind::Release, finger, screen, KeyCode::None, false}, inFrames);
}
void HeadlessBackend::Key(KeyCode key, bool down, int inFrames) {
    Schedule({0, EventKind::Key, 0, {}, key, down}, inFrames);
}

void HeadlessBackend::Tap(Vector2 screen, int finger) {
    Press(screen, finger, 1);
    Release(screen, finger, 2);
}

void HeadlessBackend::Drag(Vector2 from, Vector2 to, int frames, int finger) {
    frames = std::max(1, frames);
    Press(from, finger, 1);
    // With `frames` 4, the press is in frame 1, the moves at 1/4, 1/2, 3/4 and the full way are in
    // frames 2 to 5, and the release is in frame 6. The last move lands exactly on `to`.
    for (int i = 1; i <= frames; ++i)
        Move(Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)), finger, 1 + i);
    Release(to, finger, frames + 2);
}

void HeadlessBackend::PressKey(KeyCode key) {
    Key(key, true, 1);
    Key(key, false, 2);
}

void HeadlessBackend::PushDue() {
    const int64_t now = world_.time().frameCount;
    size_t n = 0;
    // Relies on the list being sorted: it stops at the first event of a later frame. Comparing
    // with <= also delivers events whose frame number has already been passed.
    for (; n < script_.size() && script_[n].frame <= now; ++n) {
        const Scripted& e = script_[n];
        switch (e.kind) {
            case EventKind::Press:
            case EventKind::Release:
                if (e.finger == 0)
                    Input::PushMouseButton(0, e.kind == EventKind::Press, e.position);
                else
                    Input::PushFinger(e.finger,
                                      e.kind == EventKind::Press ? TouchPhase::Began : TouchPhase::Ended,
                                      e.position);
                break;
            case EventKind::Move:
                if (e.finger == 0)
                    Input::PushMouseMove(e.position);
                else
                    Input::PushFinger(e.finger, TouchPhase::Moved, e.position);
                break;
            case EventKind::Key:
                Input::PushKey(e.key, e.down);
                break;
        }
    }
    // Removed in one go after the loop, because `e` refers into the list and `n` indexes it.
    script_.erase(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace engine
