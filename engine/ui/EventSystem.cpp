/*
 * Turns the frame's touches into handler calls on UI objects. Process builds a Router for one
 * pass, which compares Input's touches with the pointer records kept in UISystem and sends each
 * through Press, Move and Release. Those records carry presses and drags from frame to frame,
 * while the list of touch targets lives only within the pass. The static queries read the same
 * UISystem without changing pointer state.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <optional>
#include <set>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// In screen pixels, shared by every world.
float g_dragThreshold = 10;
constexpr float kDoubleClickSeconds = 0.3f;

// One pass of pointer routing over the world's UI.
class Router {
public:
    Router(UISystem& ui, World& world) : ui_(ui), world_(world) {}

    void Run() {
        auto& pointers = ui_.pointers();
        // No finger down and none followed: nothing to route.
        if (pointers.empty() && Input::touches().empty())
            return;
        // A copy, because Press marks touches as taken in Input and handlers run inside the loop;
        // takenByUI therefore shows the state before this pass.
        const std::vector<Touch> touches = Input::touches();
        std::set<int> present;
        for (const Touch& t : touches) {
            present.insert(t.fingerId);
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            auto it = pointers.find(t.fingerId);
            if (it == pointers.end()) {
                // The record is made even when the touch is not pressed. It then stays inactive,
                // so later moves of that finger are skipped below.
                UISystem::Pointer& p = pointers[t.fingerId];
                // First seen ended: it began and ended within the frame, which is still a tap.
                // First seen moving: it began before the UI was watching and stays the world's.
                if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) {
                    Press(p, t);
                    if (ended)
                        Release(p, false);
                }
                continue;
            }
            UISystem::Pointer& p = it->second;
            // An active, taken record whose touch is not marked as taken belongs to an earlier
            // press with the same id.
            if (t.phase == TouchPhase::Began && (!p.active || (p.taken && !t.takenByUI))) {
                // A new press of this finger (the previous one ended, or its release was lost).
                if (p.active)
                    Release(p, true);
                Press(p, t);
                continue;
            }
            if (!p.active)
                continue;
            // Moves come before the release, so that the release is tested at the final position
            // and a last jump can still begin a drag.
            if (t.position != p.data.position)
                Move(p, t.position);
            if (ended)
                Release(p, t.phase == TouchPhase::Canceled);
        }
        for (auto it = pointers.begin(); it != pointers.end();) {
            if (present.count(it->first)) {
                ++it;
                continue;
            }
            // Input no longer reports this finger: its handlers still get their up and end of
            // drag, but no click or drop.
            if (it->second.active)
                Release(it->second, true);
            it = pointers.erase(it);
        }
    }

private:
    GameObject* Raycast(Vector2 p) {
        // Built on first need and reused until Execute runs handlers, which may have changed the
        // UI.
        if (!targets_)
            targets_ = ui_.RaycastTargets();
        auto hits = UISystem::HitTest(*targets_, p, true);
        return hits.empty() ? nullptr : hits.front();
    }

    template <class I>
    static GameObject* Handler(GameObject* go) {
        for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
            for (auto& c : t->gameObject()->components())
                // The interface is one of the component's own bases, which only a cast finds.
                if (!c->destroyed() && dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled())
                    return t->gameObject();
        return nullptr;
    }

    // Calls `fn` on every active component of `go` that implements I. Whatever a handler does to
    // the UI, the touch targets are looked up afresh afterwards.
    template <class I, class Fn>
    void Execute(GameObject* go, Fn&& fn) {
        if (!go)
            return;
        // The handler interfaces sit beside Component in a component's bases: a cast finds them.
        std::vector<std::pair<WeakRef<Component>, I*>> comps;
        for (auto& c : go->components())
            if (I* handler = dynamic_cast<I*>(c.get()))
                comps.emplace_back(c.get(), handler);
        for (auto& [ref, handler] : comps) {
            Component* c = ref.Get();
            // Checked again for each one: an earlier handler may have destroyed or disabled it.
            if (!c || !c->isActiveAndEnabled())
                continue;
            try {
                fn(*handler);
            } catch (...) {
                // Caught per handler, so the others still run and the pointer's bookkeeping is
                // completed.
                world_.ReportException(std::current_exception(), "UI event");
            }
        }
        targets_.reset();
    }

    void Press(UISystem::Pointer& p, const Touch& t) {
        // Click history is carried across the reset, so that Release can count repeated clicks.
        const float lastClick = p.data.clickTime;
        const int clicks = p.data.clickCount;
        p = UISystem::Pointer{};
        p.active = true;
        PointerEventData& d = p.data;
        d.pointerId = t.fingerId;
        d.position = d.pressPosition = t.position;
        d.eligibleForClick = true;
        d.clickTime = lastClick;
        d.clickCount = clicks;
        GameObject* hit = Raycast(t.position);
        d.pointerCurrentRaycast = hit;
        d.pointerPressRaycast = hit;
        if (!hit)
            return;
        // Taken as soon as a graphic is hit, even if no handler is found above it.
        Input::TakeTouch(t.fingerId);
        p.taken = true;
        GameObject* down = Handler<IPointerDownHandler>(hit);
        Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // Without a down handler the click handler is remembered instead, so an object that only
        // listens for clicks can still be clicked.
        d.pointerPress = down ? down : Handler<IPointerClickHandler>(hit);
        GameObject* drag = Handler<IDragHandler>(hit);
        d.pointerDrag = drag;
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }

    void Move(UISystem::Pointer& p, Vector2 position) {
        PointerEventData& d = p.data;
        d.delta = position - d.position;
        d.position = position;
        GameObject* drag = d.pointerDrag.Get();
        if (drag && !d.dragging) {
            // Distance is measured from the press, not the last move, and compared squared: with
            // threshold 10, an offset of (6, 8) gives 100 and starts the drag.
            const float moved = (position - d.pressPosition).SqrMagnitude();
            if (!d.useDragThreshold || moved >= g_dragThreshold * g_dragThreshold) {
                Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
                // Set after the begin event, so OnBeginDrag still sees false; OnDrag follows for
                // this same move.
                d.dragging = true;
                // The press turned into a drag of something else: the pressed control lets go
                // and will not be clicked.
                GameObject* press = d.pointerPress.Get();
                // When the pressed object is also the dragged one, it keeps its press and gets its
                // up in Release.
                if (press && press != drag) {
                    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                    d.eligibleForClick = false;
                    // Cleared so that Release does not send a second up.
                    d.pointerPress = nullptr;
                }
            }
        }
        if (d.dragging)
            Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }

    // Sends up, click, drop and end of drag in that order. A canceled release has no hit, which
    // leaves only up and end of drag.
    void Release(UISystem::Pointer& p, bool canceled) {
        PointerEventData& d = p.data;
        GameObject* hit = canceled ? nullptr : Raycast(d.position);
        d.pointerCurrentRaycast = hit;
        GameObject* press = d.pointerPress.Get();
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // The click handler found under the release must be the pressed object: sliding off a
        // button cancels its click, sliding between its child graphics does not.
        if (!canceled && press && d.eligibleForClick && hit && Handler<IPointerClickHandler>(hit) == press) {
            const float now = Time::unscaledTime();
            // Clicks at 1.0, 1.2 and 1.6 seconds on one record count 1, 2, then 1 again, as the
            // last gap is too long.
            d.clickCount =
                (d.clickCount > 0 && now - d.clickTime < kDoubleClickSeconds) ? d.clickCount + 1 : 1;
            d.clickTime = now;
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        }
        if (!canceled && d.dragging && hit)
            Execute<IDropHandler>(Handler<IDropHandler>(hit), [&](IDropHandler& h) { h.OnDrop(d); });
        if (d.dragging)
            Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        d.dragging = false;
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.pointerDrag = nullptr;
        // Only the press state is cleared; clickTime and clickCount stay for the next Press.
        p.active = false;
    }

    UISystem& ui_;
    World& world_;
    std::optional<std::vector<UISystem::RaycastEntry>> targets_;
};

}  // namespace

float EventSystem::pixelDragThreshold() {
    return g_dragThreshold;
}
void EventSystem::set_pixelDragThreshold(float pixels) {
    // Negative values become 0, with which the first move starts a drag.
    g_dragThreshold = std::max(0.f, pixels);
}

void EventSystem::Process() {
    World* w = World::CurrentOrNull();
    if (!w)
        return;
    UISystem* ui = UISystem::Of(w);
    // A handler that calls Process gets no nested pass, which would change the pointer records the
    // running one holds references to.
    if (!ui || ui->processing)
        return;
    struct Guard {
        UISystem& ui;
        // Runs on an exception too; otherwise the flag would stay set and block every later pass.
        ~Guard() { ui.processing = false; }
    } guard{*ui};
    ui->processing = true;
    Router(*ui, *w).Run();
}

GameObject* EventSystem::RaycastTop(Vector2 screenPoint) {
    World* w = World::CurrentOrNull();
    UISystem* ui = w ? UISystem::Of(w) : nullptr;
    if (!ui)
        return nullptr;
    auto hits = UISystem::HitTest(ui->RaycastTargets(), screenPoint, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPoint) {
    World* w = World::CurrentOrNull();
    UISystem* ui = w ? UISystem::Of(w) : nullptr;
    return ui ? ui->RaycastAll(screenPoint) : std::vector<GameObject*>{};
}

bool EventSystem::IsTouchOverUI(int fingerId) {
    World* w = World::CurrentOrNull();
    UISystem* ui = w ? UISystem::Of(w) : nullptr;
    if (!ui)
        return false;
    auto it = ui->pointers().find(fingerId);
    // A released finger may still have a record, so its presence alone is not enough.
    return it != ui->pointers().end() && it->second.active && it->second.taken;
}

}  // namespace engine
