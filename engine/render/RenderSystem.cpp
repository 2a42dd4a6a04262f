/*
 * Builds each frame's draw list from the registered renderers, cameras and masks, then presents
 * it. Render goes through the enabled cameras; for each, DrawCamera fills the shared RenderContext
 * and lets the sorted renderers call back into it, and the context culls, clips against masks and
 * writes commands. Both sides share the slots of list_: used_ counts the ones written this frame,
 * spare_ holds the surplus. The order matters: world commands overwrite old slots first, the
 * surplus is moved away, and only then do overlay passes append.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/UIRenderPass.h"

namespace engine {

namespace {
// A recycled slot still holds the values of an older frame, so a field missed here would leak into
// the new command. The strings are cleared in place because that keeps their capacity.
void ResetCommand(DrawCommand& c, DrawKind kind) {
    c.kind = kind;
    c.sprite.clear();
    c.text.clear();
    c.rect = {};
    c.rotation = 0;
    c.color = Color::white();
    c.flipX = c.flipY = false;
    c.fillMethod = FillMethod::None;
    c.fillAmount = 1;
    c.fillOrigin = 0;
    c.fontSize = 0;
    c.alignH = TextAlignH::Left;
    c.alignV = TextAlignV::Top;
    c.layer.clear();
    c.order = 0;
    c.source = 0;
    c.sourceName.clear();
    c.ui = false;
}

// Rectangles that miss or only touch give an empty rect, so a caller can test the width alone.
// Spans 0 to 10 and 6 to 20 give x 6 and width 4.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world), context_(*this) {
    renderers_.reserve(256);
    entries_.reserve(256);
    list_.commands.reserve(256);
    // The hook holds a raw pointer to this object, so its id is kept for the destructor to remove
    // it.
    hook_ = world_.AddHook(FramePhase::Render, [this] {
        if (enabled_ || !captures_.empty())
            Render();
    });
    // The UI canvases are the first overlay, above every camera's sprites.
    RegisterOverlayPass([](DisplayList& list) { UIRenderPass::Emit(list); });
}

RenderSystem::~RenderSystem() {
    world_.RemoveHook(hook_);
    // Components can outlive the system. With a null system_ their later OnDisable and destructor
    // do not call back into it.
    for (Renderer* r : renderers_) r->system_ = nullptr;
    for (Camera* c : cameras_) c->system_ = nullptr;
    for (SpriteMask* m : masks_) m->system_ = nullptr;
}

OverlayPassId RenderSystem::RegisterOverlayPass(std::function<void(DisplayList&)> pass) {
    // Ids count up and are not reused, so removing an old id cannot hit a newer pass.
    OverlayPassId id = nextOverlayId_++;
    overlays_.push_back({id, std::move(pass), false});
    return id;
}

// During a frame the pass is only marked, because erasing would shift the vector Render is
// indexing and could destroy the function being run. Render drops the marked ones after its loop.
// An unknown id changes nothing.
void RenderSystem::RemoveOverlayPass(OverlayPassId id) {
    for (auto& o : overlays_)
        if (o.id == id)
            o.removed = true;
    if (!rendering_)
        std::erase_if(overlays_, [](const Overlay& o) { return o.removed; });
}

// Registering twice is a no-op. The stored index lets Unregister find the entry without a search.
void RenderSystem::Register(Renderer* r) {
    if (r->system_ == this)
        return;
    r->system_ = this;
    r->systemIndex_ = renderers_.size();
    renderers_.push_back(r);
}
void RenderSystem::Unregister(Renderer* r) {
    if (r->system_ != this)
        return;
    r->system_ = nullptr;
    // The last one takes its place, as a swap-remove does.
    const size_t at = r->systemIndex_;
    if (at >= renderers_.size() || renderers_[at] != r)
        return;
    // Removing A from A, B, C puts C at index 0 and must rewrite C's index. The list loses its
    // order this way, which does not matter because DrawCamera sorts its own entries.
    renderers_[at] = renderers_.back();
    renderers_[at]->systemIndex_ = at;
    renderers_.pop_back();
}
void RenderSystem::RegisterCamera(Camera* c) {
    if (c->system_ == this)
        return;
    c->system_ = this;
    cameras_.push_back(c);
}
void RenderSystem::UnregisterCamera(Camera* c) {
    if (c->system_ != this)
        return;
    c->system_ = nullptr;
    std::erase(cameras_, c);
}
void RenderSystem::RegisterMask(SpriteMask* m) {
    if (m->system_ == this)
        return;
    m->system_ = this;
    masks_.push_back(m);
}
void RenderSystem::UnregisterMask(SpriteMask* m) {
    if (m->system_ != this)
        return;
    m->system_ = nullptr;
    std::erase(masks_, m);
}

// An enabled camera tagged MainCamera beats an untagged one whatever their depths; among tagged
// ones the earliest made wins. Without a tagged one, the lowest depth wins, then the earliest
// made. The rules hold for any list order, since a tagged camera replaces an untagged best when it
// is met. Null when no camera is enabled.
Camera* RenderSystem::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled())
            continue;
        if (c->gameObject()->tag == "MainCamera") {
            if (!best || best->gameObject()->tag != "MainCamera" || c->creationIndex_ < best->creationIndex_)
                best = c;
            continue;
        }
        if (best && best->gameObject()->tag == "MainCamera")
            continue;
        if (!best || c->depth < best->depth ||
            (c->depth == best->depth && c->creationIndex_ < best->creationIndex_))
            best = c;
    }
    return best;
}

// Takes a slot still in the list, else a spare, else a new one. The contents may be stale, so
// callers reset them. Growing the list can move its storage, so a returned reference holds only
// until the next command is added.
DrawCommand& RenderSystem::NextCommand() {
    auto& cmds = list_.commands;
    if (used_ < cmds.size())
        return cmds[used_++];
    if (!spare_.empty()) {
        cmds.push_back(std::move(spare_.back()));
        spare_.pop_back();
    } else {
        cmds.emplace_back();
    }
    ++used_;
    return cmds.back();
}

DrawCommand& RenderSystem::AddCommand(DisplayList& list) {
    // A pass may have grown the list directly, leaving used_ behind its size; NextCommand would
    // then hand out a slot that is already filled. With used_ 10 and size 12, the command is
    // appended at index 12 and used_ catches up to 13.
    if (&list == &list_ && used_ == list_.commands.size()) {
        DrawCommand& c = NextCommand();
        ResetCommand(c, DrawKind::Sprite);
        return c;
    }
    list.commands.emplace_back();
    if (&list == &list_)
        used_ = list_.commands.size();
    return list.commands.back();
}

void RenderSystem::Render() {
    rendering_ = true;
    Vector2 screen = Screen::size();
    list_.width = static_cast<int>(screen.x);
    list_.height = static_cast<int>(screen.y);
    // Rewinding the counter, instead of clearing the list, is what lets this frame overwrite the
    // old slots.
    used_ = 0;

    cameraOrder_.clear();
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled())
            cameraOrder_.push_back(c);
    // The creation index breaks ties in depth, so cameras of equal depth keep the same order from
    // frame to frame.
    std::sort(cameraOrder_.begin(), cameraOrder_.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->creationIndex_ < b->creationIndex_;
    });
    // The rearmost camera sets the background. With no camera enabled, the colour already in the
    // list stays.
    if (!cameraOrder_.empty())
        list_.clearColor = cameraOrder_.front()->backgroundColor;
    for (Camera* c : cameraOrder_) DrawCamera(*c);

    // The slots beyond this frame's world commands keep their string storage for later frames.
    auto& cmds = list_.commands;
    // This has to happen before the overlays run, as they append at the end and would otherwise
    // land behind stale commands. After 12 commands last frame and 9 now, three slots move to
    // spare_ and the list is cut to 9.
    for (size_t i = used_; i < cmds.size(); ++i) spare_.push_back(std::move(cmds[i]));
    cmds.resize(used_);

    for (size_t i = 0; i < overlays_.size(); ++i) {
        if (overlays_[i].removed)
            continue;
        auto& pass = overlays_[i].pass;
        // A pass that throws does not stop the later ones, and the commands it added before the
        // throw stay in the list.
        try {
            pass(list_);
        } catch (...) {
            world_.ReportException(std::current_exception(), "overlay pass");
        }
    }
    std::erase_if(overlays_, [](const Overlay& o) { return o.removed; });
    // The slots in use and the spare ones together never outnumber the largest frame's commands,
    // so that a pass growing the list by itself cannot make the spares grow from frame to frame.
    peakCommands_ = std::max(peakCommands_, cmds.size());
    // With a peak of 20, 14 commands and 9 spares, the spares are cut to 6.
    if (cmds.size() + spare_.size() > peakCommands_)
        spare_.resize(peakCommands_ - cmds.size());
    rendering_ = false;
    ++framesRendered_;
    // The list and the frame count are complete by now, so lastDisplayList works without a backend
    // too.
    if (!backend_)
        return;
    if (captures_.empty()) {
        backend_->Present(list_);
        return;
    }
    // The callbacks may ask for another capture: that one waits for the next frame.
    std::vector<Capture> due;
    due.swap(captures_);
    // The backend writes the image once, to the first path; the other requests get copies of that
    // file. If this write fails, no copy is tried and each callback hears the same error.
    std::string error = backend_->PresentAndCapture(list_, due.front().path);
    for (size_t i = 1; i < due.size() && error.empty(); ++i) {
        std::error_code ec;
        std::filesystem::copy_file(due.front().path, due[i].path,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            // A failed copy concerns its own request only. Its callback is answered here and then
            // cleared, so that the loop below does not call it a second time.
            due[i].done("cannot write " + due[i].path + ": " + ec.message());
            due[i].done = nullptr;
        }
    }
    for (Capture& c : due)
        if (c.done)
            c.done(error);
}

void RenderSystem::CaptureScreen(std::string path, CaptureDone done) {
    // Calling an empty std::function throws, so a missing callback becomes one that does nothing.
    if (!done)
        done = [](const std::string&) {};
    if (!backend_) {
        done("no renderer to capture " + path + " from");
        return;
    }
    captures_.push_back({std::move(path), std::move(done)});
}

void RenderSystem::DrawCamera(Camera& camera) {
    entries_.clear();
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled())
            continue;
        GameObject* go = r->gameObject();
        // Layer 5 gives bit 32. A layer outside 0 to 31 gets no bit and is drawn by no camera;
        // shifting by such a number would be undefined.
        uint32_t bit = (go->layer >= 0 && go->layer < 32) ? (1u << go->layer) : 0u;
        if (!(camera.cullingMask & bit))
            continue;
        entries_.push_back({r->sortingLayerIndex(), r->sortingOrder(), r->creationIndex(), r});
    }
    // The creation index must be the last key: std::sort is not stable and Unregister shuffles the
    // list, so ties could otherwise swap between frames.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        return a.creation < b.creation;
    });

    // The context is shared by the cameras, so these values have to be set before the mask
    // conversion below, which already uses WorldToPixel.
    RenderContext& ctx = context_;
    ctx.camera_ = &camera;
    ctx.ppu_ = camera.PixelsPerUnit();
    ctx.cameraPos_ = camera.transform()->position();
    ctx.screenW_ = static_cast<float>(list_.width);
    ctx.screenH_ = static_cast<float>(list_.height);

    maskPixels_.clear();
    for (SpriteMask* m : masks_) {
        if (!m->isActiveAndEnabled())
            continue;
        Rect w = m->WorldRect();
        // Pixel y grows downwards, so the top left pixel corner comes from the world's yMax. Using
        // w.y here would give a negative height.
        Vector2 a = ctx.WorldToPixel(Vector3(w.x, w.yMax(), 0));
        Vector2 b = ctx.WorldToPixel(Vector3(w.xMax(), w.y, 0));
        maskPixels_.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
    }
    ctx.masks_ = &maskPixels_;

    for (const Entry& e : entries_) {
        ctx.renderer_ = e.renderer;
        // One failing renderer costs only the rest of its own commands; the others are still
        // drawn.
        try {
            e.renderer->Draw(ctx);
        } catch (...) {
            world_.ReportException(std::current_exception(), "Renderer::Draw");
        }
    }
    ctx.renderer_ = nullptr;
}

// ---------------------------------------------------------------- RenderContext

Vector2 RenderContext::WorldToPixel(Vector3 world) const {
    // The camera's position lands in the middle of the screen and y is flipped. With the camera at
    // (2, 1), 100 pixels per unit and an 800 by 600 screen, world (3, 2) becomes pixel (500, 200).
    return {(world.x - cameraPos_.x) * ppu_.x + screenW_ / 2,
            screenH_ / 2 - (world.y - cameraPos_.y) * ppu_.y};
}

// Stamps the command with the current renderer's layer, order and object, so that it can be traced
// back to its source.
DrawCommand& RenderContext::AddCommand(DrawKind kind) {
    DrawCommand& c = system_.NextCommand();
    ResetCommand(c, kind);
    if (renderer_) {
        c.layer.assign(renderer_->sortingLayerName());
        c.order = renderer_->sortingOrder();
        if (GameObject* go = renderer_->gameObject()) {
            c.source = go->GetInstanceID();
            c.sourceName.assign(go->name());
        }
    }
    return c;
}

void RenderContext::EmitSprite(std::string_view sprite, const Rect& rect, const SpritePlacement& p) {
    DrawCommand& c = AddCommand(DrawKind::Sprite);
    c.sprite.assign(sprite);
    c.rect = rect;
    c.rotation = p.rotation;
    c.color = p.color;
    c.flipX = p.flipX;
    c.flipY = p.flipY;
}

// Each clip pushed here needs a PopClip from the caller, or it would also apply to the commands
// that follow.
void RenderContext::EmitClip(const Rect& clip) {
    DrawCommand& c = AddCommand(DrawKind::PushClip);
    c.rect = clip;
}

// Works out the pixel rectangle, drops sprites that are off screen, then emits the sprite once,
// several times under clips, or not at all, depending on the renderer's mask mode.
void RenderContext::AddSprite(std::string_view sprite, const SpritePlacement& p) {
    Vector2 center = WorldToPixel(p.center);
    float w = std::fabs(p.width) * ppu_.x, h = std::fabs(p.height) * ppu_.y;
    Rect rect{center.x - w / 2, center.y - h / 2, w, h};
    // The bounds of the sprite as drawn: a rotated sprite reaches out to its half diagonal.
    Rect bounds = rect;
    // A half turn leaves the bounds unchanged, hence the remainder by 180. A 60 by 80 pixel sprite
    // at 45 degrees has a half diagonal of 50, so its bounds become 100 by 100.
    if (std::fmod(std::fabs(p.rotation), 180.f) > 1e-3f) {
        float r = std::sqrt(w * w + h * h) / 2;
        bounds = {center.x - r, center.y - r, 2 * r, 2 * r};
    }
    if (!bounds.Overlaps(Rect{0, 0, screenW_, screenH_}))
        return;

    SpriteMaskInteraction mode = renderer_ ? renderer_->maskInteraction : SpriteMaskInteraction::None;
    if (mode == SpriteMaskInteraction::None) {
        EmitSprite(sprite, rect, p);
        return;
    }
    if (mode == SpriteMaskInteraction::VisibleInsideMask) {
        // Once per mask it touches, clipped to that mask.
        for (const Rect& m : *masks_) {
            // A sprite that touches no mask emits nothing here and so stays hidden.
            Rect part = Intersect(bounds, m);
            if (part.width <= 0)
                continue;
            EmitClip(m);
            EmitSprite(sprite, rect, p);
            AddCommand(DrawKind::PopClip);
        }
        return;
    }
    // Outside the masks: hidden when one mask covers it, else cut around the mask it overlaps most.
    const Rect* cut = nullptr;
    float cutArea = 0;
    for (const Rect& m : *masks_) {
        Rect part = Intersect(bounds, m);
        float area = part.width * part.height;
        if (area <= 0)
            continue;
        if (part == bounds)
            return;
        if (area > cutArea) {
            cutArea = area;
            cut = &m;
        }
    }
    if (!cut) {
        EmitSprite(sprite, rect, p);
        return;
    }
    const Rect& m = *cut;
    // The four bands surround the mask without overlapping, so no pixel is drawn twice. Bounds of
    // 100 by 100 at the origin and a 20 by 20 mask at (40, 40) give 100 by 40 above and below, and
    // 40 by 20 on either side.
    const Rect bands[4] = {
        {bounds.x, bounds.y, bounds.width, m.y - bounds.y},            // above the mask
        {bounds.x, m.yMax(), bounds.width, bounds.yMax() - m.yMax()},  // below
        {bounds.x, m.y, m.x - bounds.x, m.height},                     // left of it
        {m.xMax(), m.y, bounds.xMax() - m.xMax(), m.height},           // right of it
    };
    for (const Rect& band : bands) {
        // A mask sticking out of the bounds gives bands of negative size, which Intersect turns
        // into empty ones, and side bands that are too tall, which it trims.
        Rect part = Intersect(band, bounds);
        if (part.width <= 0 || part.height <= 0)
            continue;
        EmitClip(part);
        EmitSprite(sprite, rect, p);
        AddCommand(DrawKind::PopClip);
    }
}

}  // namespace engine
