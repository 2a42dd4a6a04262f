/*
 * Finds the canvases that draw as layers, sorts them and walks each one's object tree from parent
 * to child. One walk serves layout, drawing and touch targets: WalkOutput says which results are
 * wanted, and WalkState carries clip, alpha and group flags down the tree. Rectangles are resolved
 * on the way, so a child can rely on its parent's. HitTest then reads the collected targets
 * backwards, together with the rectangles the walk left behind.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// What an object takes over from those above it. It is copied at each level, so a change reaches
// only the subtree; no clip means unclipped.
struct UISystem::WalkState {
    std::optional<Rect> clip;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// A null list means nothing is drawn and null rays means no targets are collected; with both null
// the walk still lays out and updates selectables.
struct UISystem::WalkOutput {
    DisplayList* list = nullptr;
    std::vector<RaycastEntry>* rays = nullptr;
    UIDrawContext ctx;
};

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Disjoint rectangles give zero size, not a negative one: x ranges 0 to 10 and 20 to 30 give x
    // 20 and width max(0, 10 - 20) = 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

std::optional<Rect> Clip(const std::optional<Rect>& outer, const Rect& r) {
    return outer ? Intersect(*outer, r) : r;
}

// Screen bounds of a rectangle that was just brought up to date.
Rect ScreenBounds(const Transform& t, const Rect& r) {
    // All four corners are needed because the object may be rotated: a 100 by 20 rectangle turned
    // by 90 degrees has bounds of 20 by 100.
    const Vector3 c[4] = {
        t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
        t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Must agree with what Walk counts as a clip, because WalkLayer uses it to rebuild the clip for
// ancestors that the walk does not visit.
bool Clips(const GameObject* go) {
    for (auto& c : go->components()) {
        if (c->destroyed() || !c->enabled())
            continue;
        if (c->uiRole() == UIRole::Mask || c->uiRole() == UIRole::RectMask2D)
            return true;
    }
    return false;
}

// Sibling indices from the root down; persistent roots come after the scene's. `key` keeps its
// storage from frame to frame.
void HierarchyKey(const GameObject* go, std::vector<int>& key) {
    key.clear();
    const Transform* t = &go->transform();
    while (t->parent()) {
        key.push_back(t->GetSiblingIndex());
        t = t->parent();
    }
    const GameObject* root = t->gameObject();
    // The offset of 1048576 puts persistent roots last. A child with index 2 under a root with
    // index 1 has the key {1, 2}, or {1048577, 2} if that root is persistent.
    key.push_back((root->world()->IsPersistent(root) ? 1 << 20 : 0) + t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
}

}  // namespace

UISystem* UISystem::Of(World* world) {
    return world ? world->PeekService<UISystem>() : nullptr;
}

UISystem& UISystem::Ensure(World& world) {
    return world.ServiceRef<UISystem>();
}

UISystem::UISystem(World& world) : world_(world) {
    // The hook belongs to the world, so the destructor has to remove it by this id.
    inputHook_ = world_.AddHook(FramePhase::Input, [] { EventSystem::Process(); });
}

UISystem::~UISystem() {
    world_.RemoveHook(inputHook_);
}

void UISystem::AddCanvas(Canvas* c) {
    // A canvas listed twice would be walked, and so drawn, twice.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end())
        canvases_.push_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
}

const std::vector<Canvas*>& UISystem::Layers() {
    size_t n = 0;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled())
            continue;
        if (!c->isRootCanvas() && !c->overrideSorting)
            continue;
        // Only the first n entries belong to this call; later slots may hold canvases from an
        // earlier one and are kept just for their storage.
        if (n == layerEntries_.size())
            layerEntries_.emplace_back();
        LayerEntry& e = layerEntries_[n++];
        e.canvas = c;
        e.order = c->effectiveSortingOrder();
        HierarchyKey(c->gameObject(), e.key);
    }
    // Sorted by index so that the entries (and their keys' storage) stay where they are.
    layerOrder_.clear();
    for (size_t i = 0; i < n; ++i) layerOrder_.push_back(i);
    std::stable_sort(layerOrder_.begin(), layerOrder_.end(), [this](size_t ia, size_t ib) {
        const LayerEntry& a = layerEntries_[ia];
        const LayerEntry& b = layerEntries_[ib];
        if (a.order != b.order)
            return a.order < b.order;
        // Keys compare element by element and a prefix comes first, so with equal orders a canvas
        // at {0, 2} draws before one nested in it at {0, 2, 1}.
        return a.key < b.key;
    });
    layers_.clear();
    for (size_t i : layerOrder_) layers_.push_back(layerEntries_[i].canvas);
    return layers_;
}

void UISystem::WalkLayer(Canvas* layer, WalkOutput& out) {
    GameObject* go = layer->gameObject();
    WalkState state;
    RectTransform* parent = nullptr;
    if (!layer->isRootCanvas()) {
        // A nested canvas drawn on its own still takes the groups and masks above it.
        GameObject* above = go->transform().parent()->gameObject();
        const CanvasGroup::State groups = CanvasGroup::Combined(above);
        state.alpha = groups.alpha;
        state.interactable = groups.interactable;
        state.blocksRaycasts = groups.blocksRaycasts;
        // Starts at the parent, because Walk applies a mask on the canvas object itself, and then
        // only to its children.
        for (const Transform* t = &above->transform(); t; t = t->parent())
            if (Clips(t->gameObject()))
                state.clip = Clip(state.clip, RectTransform::Ensure(t->gameObject())->GetScreenRect());
        parent = RectTransform::Ensure(go)->parentRectTransform();
        // The walk skips the parent here, so its rectangle must be brought up to date before the
        // canvas is resolved from it.
        if (parent)
            parent->Resolve();
    }
    out.ctx.layer = go->name();
    out.ctx.order = layer->effectiveSortingOrder();
    out.ctx.pixelsPerUnit = layer->scaleFactor();
    Walk(go, parent, state, true, out);
}

void UISystem::Walk(GameObject* go, RectTransform* parent, const WalkState& inherited, bool layerRoot,
                    WalkOutput& out) {
    if (!go->activeSelf() || go->destroyed())
        return;
    RectTransform* rt = nullptr;
    Canvas* canvas = nullptr;
    bool canvasDisabled = false, clips = false, hideOwnGraphics = false, ignoreParents = false;
    LayoutGroup* layout = nullptr;
    // This object's groups, graphics and selectables sit at the end of the shared scratch lists
    // until its children are walked.
    const size_t groupsFrom = scratchGroups_.size();
    const size_t graphicsFrom = scratchGraphics_.size();
    const size_t selectablesFrom = scratchSelectables_.size();
    for (auto& owned : go->components()) {
        Component* c = owned.get();
        const UIRole role = c->uiRole();
        if (role == UIRole::None || c->destroyed())
            continue;
        // Taken before the enabled check below, so a disabled RectTransform still supplies the
        // rectangle.
        if (role == UIRole::RectTransform) {
            rt = static_cast<RectTransform*>(c);
            continue;
        }
        if (role == UIRole::Canvas) {
            if (c->enabled())
                canvas = static_cast<Canvas*>(c);
            else
                canvasDisabled = true;
            continue;
        }
        if (!c->enabled())
            continue;
        switch (role) {
            case UIRole::CanvasGroup: {
                auto* g = static_cast<CanvasGroup*>(c);
                scratchGroups_.push_back(g);
                ignoreParents = ignoreParents || g->ignoreParentGroups;
                break;
            }
            case UIRole::LayoutGroup:
                // With several enabled layout groups on one object, the first one applies.
                if (!layout)
                    layout = static_cast<LayoutGroup*>(c);
                break;
            case UIRole::Mask:
                clips = true;
                hideOwnGraphics = hideOwnGraphics || !static_cast<Mask*>(c)->showMaskGraphic;
                break;
            case UIRole::RectMask2D:
                clips = true;
                break;
            case UIRole::Graphic:
                scratchGraphics_.push_back(static_cast<Graphic*>(c));
                break;
            case UIRole::Selectable:
                scratchSelectables_.push_back(static_cast<Selectable*>(c));
                break;
            default:
                break;
        }
    }
    auto dropScratch = [&] {
        scratchGroups_.resize(groupsFrom);
        scratchGraphics_.resize(graphicsFrom);
        scratchSelectables_.resize(selectablesFrom);
    };
    // The layer root is exempt from the first test; otherwise a nested canvas that overrides
    // sorting would be skipped in its own layer too.
    if ((!layerRoot && canvas && canvas->overrideSorting) || (canvasDisabled && !canvas)) {
        // Drawn as a layer of its own, or hidden with its tree by a disabled canvas.
        dropScratch();
        return;
    }
    if (!rt)
        rt = RectTransform::Ensure(go);

    // A root canvas works out its own rectangle; the others derive theirs from the parent, which
    // this walk or WalkLayer has already resolved. Without a parent an empty rectangle is used.
    if (layerRoot && canvas && canvas->isRootCanvas())
        canvas->ResolveRoot();
    else
        rt->ResolveFrom(parent ? parent->rect_ : Rect{});
    // Needs this object's resolved rectangle and has to run before the children are walked, so
    // that they resolve with what the layout set.
    if (layout)
        layout->ApplyLayout();

    WalkState state = inherited;
    // Drops only what groups above contributed; the clip stays. With an inherited alpha of 0.5 and
    // an own group of 0.8 the result is 0.4, or 0.8 when parents are ignored.
    if (ignoreParents)
        state.alpha = 1, state.interactable = true, state.blocksRaycasts = true;
    for (size_t i = groupsFrom; i < scratchGroups_.size(); ++i) {
        const CanvasGroup* g = scratchGroups_[i];
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    // Indexed, because a walk started from inside this one may grow the shared list and would
    // invalidate iterators.
    for (size_t i = selectablesFrom; i < scratchSelectables_.size(); ++i)
        scratchSelectables_[i]->UpdateVisualState(state.interactable);

    const Transform& t = go->transform();
    // A mask cuts the children only; this object's own graphics keep the inherited clip.
    std::optional<Rect> childClip = state.clip;
    if (clips)
        childClip = Clip(state.clip, ScreenBounds(t, rt->rect_));

    for (size_t i = graphicsFrom; i < scratchGraphics_.size(); ++i) {
        Graphic* g = scratchGraphics_[i];
        if (out.list && !(clips && hideOwnGraphics)) {
            out.ctx.clip = state.clip;
            out.ctx.alpha = state.alpha;
            out.ctx.rect = rt->rect_;
            g->Emit(out.ctx);
        }
        // Independent of hideOwnGraphics: a mask whose graphic is not shown can still catch
        // touches.
        if (out.rays && g->raycastTarget && state.blocksRaycasts)
            out.rays->push_back({g, state.clip});
    }
    dropScratch();

    auto clipCommand = [&](DrawKind kind) {
        DrawCommand& cmd = out.ctx.AddCommand();
        cmd.kind = kind;
        // Clips are kept with y pointing up, while the command measures from the top: on a screen
        // 1080 high, a clip from y 100 to 300 starts at 1080 - 300 = 780.
        if (kind == DrawKind::PushClip)
            cmd.rect = {childClip->x, out.ctx.screenHeight - childClip->yMax(), childClip->width,
                        childClip->height};
        cmd.layer.assign(out.ctx.layer);
        cmd.order = out.ctx.order;
        cmd.source = go->GetInstanceID();
        cmd.sourceName.assign(go->name());
    };
    if (clips && out.list)
        clipCommand(DrawKind::PushClip);
    WalkState childState = state;
    childState.clip = childClip;
    // Runs after this object's own graphics, so children draw over them. The count is read again
    // each time round, so children added during the loop are walked as well.
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), rt, childState, false, out);
    // Same condition as the push, with no return in between, so the pairs stay balanced.
    if (clips && out.list)
        clipCommand(DrawKind::PopClip);
}

// The walks go over a copy of the layers: a walk may add or remove canvases (a layout that builds
// children, a graphic that enables one). The copy's storage is kept, unless a walk starts inside
// another one.
template <class Fn>
void UISystem::ForEachLayer(Fn&& fn) {
    // The outer walk is still iterating walkLayers_, so a nested one takes a local copy instead of
    // overwriting it.
    if (walking_) {
        const std::vector<Canvas*> layers = Layers();
        for (Canvas* layer : layers) fn(layer);
        return;
    }
    // Clears the flag even if a walk throws; left set, it would make every later walk copy the
    // list anew.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{walking_};
    walking_ = true;
    walkLayers_ = Layers();
    for (Canvas* layer : walkLayers_) fn(layer);
}

void UISystem::UpdateLayout() {
    WalkOutput out;
    ForEachLayer([&](Canvas* layer) { WalkLayer(layer, out); });
}

void UISystem::Emit(DisplayList& list, RenderSystem* render) {
    WalkOutput out;
    // This one switches drawing on in Walk, while the pointer in ctx goes to the graphics with the
    // rest of the context.
    out.list = &list;
    out.ctx.list = &list;
    out.ctx.render = render;
    out.ctx.screenHeight = Input::screenSize().y;
    ForEachLayer([&](Canvas* layer) { WalkLayer(layer, out); });
}

std::vector<UISystem::RaycastEntry> UISystem::RaycastTargets() {
    std::vector<RaycastEntry> rays;
    WalkOutput out;
    out.rays = &rays;
    ForEachLayer([&](Canvas* layer) { WalkLayer(layer, out); });
    return rays;
}

// Expects targets from a recent walk, since it tests against the rectangles as that walk left them
// and resolves nothing itself.
std::vector<GameObject*> UISystem::HitTest(const std::vector<RaycastEntry>& rays, Vector2 p,
                                           bool topmostOnly) {
    std::vector<GameObject*> hits;
    // Targets are in drawing order, so going backwards meets the topmost first and topmostOnly can
    // stop at the first hit.
    for (auto it = rays.rbegin(); it != rays.rend(); ++it) {
        if (it->clip && !it->clip->Contains(p))
            continue;
        Graphic* g = it->graphic;
        RectTransform* rt = RectTransform::Get(g->gameObject());
        if (!rt)
            continue;
        // The clip is tested in screen pixels but the rectangle in the object's own space, so
        // rotated and scaled elements are hit by their real shape.
        const Vector3 local = g->gameObject()->transform().InverseTransformPoint({p.x, p.y, 0});
        if (!rt->rect_.Contains({local.x, local.y}))
            continue;
        if (!g->IsRaycastLocationValid({local.x, local.y}))
            continue;
        hits.push_back(g->gameObject());
        if (topmostOnly)
            break;
    }
    return hits;
}

}  // namespace engine
