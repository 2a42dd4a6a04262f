/*
 * Lays out, draws and collects the raycast targets of the UI with one shared tree walk. Layers
 * sorts the active canvases back to front, WalkLayer gathers what a layer inherits from above it,
 * and Walk recurses, resolving each rectangle before its graphics and children use it.
 * UpdateLayout, Emit and RaycastTargets differ in the outputs they set in WalkOutput, so hits
 * follow the same order and clips as drawing. HitTest then reads the collected list from its end,
 * where the topmost graphics are.
 */
#include "engine/UISystem.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/LayoutGroup.h"
#include "engine/Mask.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/RenderSystem.h"
#include "engine/Selectable.h"

namespace engine {

// Handed down by const reference and copied at each object, so a change reaches its children but
// never its siblings. No clip means unlimited, while a clip of zero size is an empty area.
struct UISystem::WalkState {
    std::optional<Rect> clip;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// One per pass, shared by the whole recursion. A null list or rays switches that output off;
// rectangles and selectables are updated either way.
struct UISystem::WalkOutput {
    DisplayList* list = nullptr;
    std::vector<RaycastEntry>* rays = nullptr;
    UIDrawContext ctx;
};

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give size 0 rather than a negative one: x 0..10 and 20..30 give
    // x0 = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

std::optional<Rect> Clip(const std::optional<Rect>& outer, const Rect& r) {
    return outer ? Intersect(*outer, r) : r;
}

// Screen bounds of a rectangle that was just brought up to date.
Rect ScreenBounds(const Transform& t, const Rect& r) {
    // Under rotation any corner can be the outermost, so all four are mapped: a 2 by 2 square
    // turned by 45 degrees has bounds about 2.83 wide.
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

// Must agree with the mask tests in Walk, which clip by the same components and also skip
// destroyed and disabled ones.
bool Clips(const GameObject* go) {
    for (auto& c : go->components()) {
        if (c->destroyed() || !c->enabled())
            continue;
        if (dynamic_cast<Mask*>(c.get()) || dynamic_cast<RectMask2D*>(c.get()))
            return true;
    }
    return false;
}

// Sibling indices from the root down; persistent roots come after the scene's.
std::vector<int> HierarchyKey(const GameObject* go) {
    std::vector<int> key;
    const Transform* t = &go->transform();
    while (t->parent()) {
        key.push_back(t->GetSiblingIndex());
        t = t->parent();
    }
    const GameObject* root = t->gameObject();
    // The offset sorts persistent roots last as long as scene root indices stay below 1048576.
    key.push_back((root->world()->IsPersistent(root) ? 1 << 20 : 0) + t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

UISystem* UISystem::Of(World* world) {
    return world ? world->PeekService<UISystem>() : nullptr;
}

UISystem& UISystem::Ensure(World& world) {
    return world.ServiceRef<UISystem>();
}

UISystem::UISystem(World& world) : world_(world) {
    // Input is processed from the moment this system exists. The destructor removes the hook
    // through world_, so the world must still be usable then.
    inputHook_ = world_.AddHook(FramePhase::Input, [] { EventSystem::Process(); });
}

UISystem::~UISystem() {
    world_.RemoveHook(inputHook_);
}

void UISystem::AddCanvas(Canvas* c) {
    // A canvas listed twice would be drawn twice in each pass.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end())
        canvases_.push_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) {
    std::erase(canvases_, c);
}

// A nested canvas without overrideSorting is left out, because Walk draws it in place within its
// parent's layer. One with it is listed here and skipped there, so it is drawn once.
std::vector<Canvas*> UISystem::Layers() {
    struct Entry {
        Canvas* canvas;
        int order;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : canvases_) {
        if (!c->isActiveAndEnabled())
            continue;
        if (!c->isRootCanvas() && !c->overrideSorting)
            continue;
        entries.push_back({c, c->effectiveSortingOrder(), HierarchyKey(c->gameObject())});
    }
    // Keys compare element by element, which is the order of a depth-first walk: {0, 2} comes
    // before its child {0, 2, 0}, and that before {0, 3}. The sorting order goes first, so order 5
    // is drawn after order 0 wherever it sits in the tree.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

void UISystem::WalkLayer(Canvas* layer, WalkOutput& out) {
    GameObject* go = layer->gameObject();
    WalkState state;
    RectTransform* parent = nullptr;
    if (!layer->isRootCanvas()) {
        // A nested canvas drawn on its own still takes the groups and masks above it.
        GameObject* above = go->transform().parent()->gameObject();
        // Taken from the parent up, since Walk applies the layer's own groups; counting them here
        // too would turn an alpha of 0.5 into 0.25.
        const CanvasGroup::State groups = CanvasGroup::Combined(above);
        state.alpha = groups.alpha;
        state.interactable = groups.interactable;
        state.blocksRaycasts = groups.blocksRaycasts;
        for (const Transform* t = &above->transform(); t; t = t->parent())
            if (Clips(t->gameObject()))
                state.clip = Clip(state.clip, RectTransform::Ensure(t->gameObject())->GetScreenRect());
        // Walk reads the parent's rect_ directly, and this layer may be walked before the layer
        // that holds its parent, so the parent is resolved first.
        parent = RectTransform::Ensure(go)->parentRectTransform();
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
    // activeSelf is enough here: the walk never enters an inactive parent, and Layers has already
    // checked the layer's own object.
    if (!go->activeSelf() || go->destroyed())
        return;
    RectTransform* rt = nullptr;
    Canvas* canvas = nullptr;
    bool canvasDisabled = false, clips = false, hideOwnGraphics = false, ignoreParents = false;
    LayoutGroup* layout = nullptr;
    std::vector<CanvasGroup*> groups;
    std::vector<Graphic*> graphics;
    std::vector<Selectable*> selectables;
    for (auto& owned : go->components()) {
        Component* c = owned.get();
        if (c->destroyed())
            continue;
        if (auto* r = dynamic_cast<RectTransform*>(c)) {
            rt = r;
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (cv->enabled())
                canvas = cv;
            else
                canvasDisabled = true;
        } else if (!c->enabled()) {
            // Placed after the first two tests on purpose: a rectangle counts even when disabled,
            // and a disabled canvas has to be noticed. The roles below count only while enabled.
            continue;
        } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
            groups.push_back(g);
            ignoreParents = ignoreParents || g->ignoreParentGroups;
        } else if (auto* l = dynamic_cast<LayoutGroup*>(c)) {
            if (!layout)
                layout = l;
        } else if (auto* m = dynamic_cast<Mask*>(c)) {
            clips = true;
            hideOwnGraphics = hideOwnGraphics || !m->showMaskGraphic;
        } else if (dynamic_cast<RectMask2D*>(c)) {
            clips = true;
        } else if (auto* gr = dynamic_cast<Graphic*>(c)) {
            graphics.push_back(gr);
        } else if (auto* s = dynamic_cast<Selectable*>(c)) {
            selectables.push_back(s);
        }
    }
    if (!layerRoot && canvas && canvas->overrideSorting)
        return;  // drawn as a layer of its own
    if (canvasDisabled && !canvas)
        return;  // a disabled canvas hides its tree
    if (!rt)
        rt = RectTransform::Ensure(go);

    // A root canvas has no parent rectangle to resolve from. Every other object uses its parent's
    // rect_, which this walk has just brought up to date, or an empty one without a parent.
    if (layerRoot && canvas && canvas->isRootCanvas())
        canvas->ResolveRoot();
    else
        rt->ResolveFrom(parent ? parent->rect_ : Rect{});
    // Needs this object's resolved rectangle, and has to run before the children are walked and
    // resolved.
    if (layout)
        layout->ApplyLayout();

    WalkState state = inherited;
    // Reset before any group of this object is applied, so they all count whichever one has the
    // flag: an inherited 0.5 and an own 0.8 give 0.8 instead of 0.4. The clip is kept, so masks
    // above still apply.
    if (ignoreParents)
        state.alpha = 1, state.interactable = true, state.blocksRaycasts = true;
    for (CanvasGroup* g : groups) {
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    // Done before this object's graphics are emitted, and in every kind of pass.
    for (Selectable* s : selectables) s->UpdateVisualState(state.interactable);

    const Transform& t = go->transform();
    // The object's mask limits its children only; its own graphics keep the inherited clip. A
    // rotated mask clips to its upright bounds.
    std::optional<Rect> childClip = state.clip;
    if (clips)
        childClip = Clip(state.clip, ScreenBounds(t, rt->rect_));

    for (Graphic* g : graphics) {
        // A hidden mask graphic is not drawn but can still be a raycast target below.
        if (out.list && !(clips && hideOwnGraphics)) {
            out.ctx.clip = state.clip;
            out.ctx.alpha = state.alpha;
            out.ctx.rect = rt->rect_;
            g->Emit(out.ctx);
        }
        // Alpha is not tested, so a fully transparent graphic still takes hits.
        if (out.rays && g->raycastTarget && state.blocksRaycasts)
            out.rays->push_back({g, state.clip});
    }

    auto clipCommand = [&](DrawKind kind) {
        DrawCommand cmd;
        cmd.kind = kind;
        // UI rectangles measure y from the bottom and draw commands from the top: with a screen
        // height of 600, a clip from y 100 to 150 starts at 450. The rectangle already includes
        // the outer clips.
        if (kind == DrawKind::PushClip)
            cmd.rect = {childClip->x, out.ctx.screenHeight - childClip->yMax(), childClip->width,
                        childClip->height};
        cmd.layer = out.ctx.layer;
        cmd.order = out.ctx.order;
        cmd.source = go->GetInstanceID();
        cmd.sourceName = go->name();
        out.list->commands.push_back(std::move(cmd));
    };
    if (clips && out.list)
        clipCommand(DrawKind::PushClip);
    WalkState childState = state;
    childState.clip = childClip;
    for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), rt, childState, false, out);
    // The same condition as for the push, with no return in between, keeps pushes and pops paired.
    if (clips && out.list)
        clipCommand(DrawKind::PopClip);
}

void UISystem::UpdateLayout() {
    WalkOutput out;
    for (Canvas* layer : Layers()) WalkLayer(layer, out);
}

void UISystem::Emit(DisplayList& list) {
    WalkOutput out;
    out.list = &list;
    out.ctx.list = &list;
    // Set before the walk, because clip commands use it to flip y.
    out.ctx.screenHeight = Input::screenSize().y;
    for (Canvas* layer : Layers()) WalkLayer(layer, out);
}

std::vector<UISystem::RaycastEntry> UISystem::RaycastTargets() {
    std::vector<RaycastEntry> rays;
    WalkOutput out;
    out.rays = &rays;
    for (Canvas* layer : Layers()) WalkLayer(layer, out);
    return rays;
}

// Hits come out front to back, and an object with two hit graphics appears twice unless
// topmostOnly is set. Entries hold plain pointers, so their graphics must still exist.
std::vector<GameObject*> UISystem::HitTest(const std::vector<RaycastEntry>& rays, Vector2 p,
                                           bool topmostOnly) {
    std::vector<GameObject*> hits;
    for (auto it = rays.rbegin(); it != rays.rend(); ++it) {
        if (it->clip && !it->clip->Contains(p))
            continue;
        Graphic* g = it->graphic;
        RectTransform* rt = RectTransform::Get(g->gameObject());
        if (!rt)
            continue;
        // The clip is tested in screen space but the rectangle in local space, which makes rotated
        // and scaled graphics hit correctly.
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
