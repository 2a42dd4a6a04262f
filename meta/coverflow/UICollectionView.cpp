/*
 * Turns drags, taps, steps and new data into changes of the layout's `CurrentIndex` and a `Dirty`
 * mark, from which Update runs at most one layout pass a frame. Touches are handled before that
 * pass, so a drag shows in the same frame. A drag goes from None through Starting to Dragging and
 * ends in StopDrag, which lets CheckFastDrag step the row first and otherwise snaps it.
 */
#include "meta/coverflow/UICollectionView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "framework/services/TLog.h"

namespace CoverFlow {

void UICollectionView::Start() {
    if (cell.IsSet())
        if (CollectionViewLayoutBase* l = layout.Get()) {
            // The layout keeps this handler and may outlive the view; the weak reference turns a
            // late click into nothing.
            engine::WeakRef<UICollectionView> self(this);
            l->RegisterCell(cell, [self](UICoverflowCellBase* sender, const std::any& args) {
                if (UICollectionView* view = self.Get())
                    view->OnCellClickEvent(sender, args);
            });
        }
}

void UICollectionView::Update() {
    if (dragEnabled)
        HandleTouches();
    CollectionViewLayoutBase* l = layout.Get();
    if (l && (Dirty || l->RequiresRelayout)) {
        l->Layout(data, cells, dragState == DragState::Dragging);
        Dirty = false;
    }
}

void UICollectionView::Data(std::vector<std::any> items) {
    data = std::move(items);
    Dirty = true;
    if (CollectionViewLayoutBase* l = layout.Get())
        l->InstantLayout = true;
}

// Refreshes the cards in place, without a layout pass. The range test matters after `Data` has set
// a shorter list, while old cards still hold higher indices.
void UICollectionView::UpdateAllCellsData() {
    for (auto& ref : cells)
        if (UICoverflowCellBase* c = ref.Get();
            c && c->Index >= 0 && c->Index < static_cast<int32_t>(data.size()))
            c->SetData(data[static_cast<size_t>(c->Index)]);
}

void UICollectionView::SelectCellIndex(int32_t index) {
    CollectionViewLayoutBase* l = layout.Get();
    if (!l) {
        VexaFramework::TLog("UICollectionView", true)
            .LogError("SelectCellIndex error layout is null" + std::to_string(index));
        return;
    }
    l->CurrentIndex = static_cast<float>(index);
    Dirty = true;
}

void UICollectionView::StepLeft() {
    CollectionViewLayoutBase* l = layout.Get();
    if (!l)
        return;
    const bool ring = l->IndexWrap();
    const int32_t count = static_cast<int32_t>(data.size());
    if (!ring && l->CurrentIndex < 0) {
        l->CurrentIndex = 0;
        return;
    }
    // Rounding up first makes a half-dragged row land one card from where it began: 1.7 becomes 2,
    // then 1. From 0 a ring goes to the last item.
    l->CurrentIndex = std::ceil(l->CurrentIndex);
    if (l->CurrentIndex > 0)
        l->CurrentIndex -= 1;
    else if (ring)
        l->CurrentIndex = static_cast<float>(count - 1);
    else
        return;
    Dirty = true;
}

void UICollectionView::StepRight() {
    CollectionViewLayoutBase* l = layout.Get();
    if (!l)
        return;
    const bool ring = l->IndexWrap();
    const float lastIndex = static_cast<float>(static_cast<int32_t>(data.size()) - 1);
    if (!ring && l->CurrentIndex > lastIndex) {
        l->CurrentIndex = lastIndex;
        return;
    }
    // The mirror of StepLeft: 2.3 becomes 2, then 3. In a ring of five, 4.3 becomes 4, the last
    // index, and goes on to 0.
    l->CurrentIndex = std::floor(l->CurrentIndex);
    if (l->CurrentIndex < lastIndex)
        l->CurrentIndex += 1;
    else if (ring)
        l->CurrentIndex = 0;
    else
        return;
    Dirty = true;
}

void UICollectionView::OnCellClickEvent(UICoverflowCellBase* sender, const std::any& args) {
    if (!tapSelectEnabled || dragState == DragState::Dragging)
        return;
    CollectionViewLayoutBase* l = layout.Get();
    if (!sender || !l)
        return;
    // StopDrag may snap or step the position, so the tapped index must be written after it.
    StopDrag();
    l->CurrentIndex = static_cast<float>(sender->Index);
    Dirty = true;
}

void UICollectionView::StopDrag() {
    // `dragStartPos` and `fDragTime` are left alone because CheckFastDrag still measures the swipe
    // from them.
    dragState = DragState::None;
    totalDrag = {};
    lastScreenPos = {};
    Dirty = true;
    CollectionViewLayoutBase* l = layout.Get();
    if (!l || CheckFastDrag())
        return;
    const int32_t count = static_cast<int32_t>(data.size());
    // With five items, a ring takes 4.6 to 5 and then 0, and -0.6 to -1 and then 4; an open row
    // clamps 5.2 to 4. An empty list gives 0.
    float snapped = static_cast<float>(CollectionViewLayoutBase::RoundHalfEven(l->CurrentIndex));
    if (l->IndexWrap() && count > 0) {
        snapped = std::fmod(snapped, static_cast<float>(count));
        if (snapped < 0)
            snapped += static_cast<float>(count);
    } else {
        snapped = std::clamp(snapped, 0.0f, static_cast<float>(std::max(0, count - 1)));
    }
    l->CurrentIndex = snapped;
}

void UICollectionView::HandleTouches() {
    // This also runs in each frame without a finger, so a fractional position set elsewhere is
    // snapped too. A second finger ends the drag.
    if (engine::Input::touchCount() != 1) {
        StopDrag();
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    CollectionViewLayoutBase* l = layout.Get();
    if (!l || data.empty())
        return;
    // Only a fresh touch starts a drag; a finger left over from a two-finger touch is ignored
    // until it lifts.
    if (dragState == DragState::None) {
        if (touch.phase == engine::TouchPhase::Began) {
            dragState = DragState::Starting;
            totalDrag = {};
            lastScreenPos = dragStartPos = touch.position;
            fDragTime = engine::Time::realtimeSinceStartup();
        }
        return;
    }
    if (touch.phase == engine::TouchPhase::Moved) {
        const engine::Vector2 screen = engine::Input::screenSize();
        // Moves are fractions of the screen, capped per frame: 100 pixels left on a 1000 wide
        // screen adds 0.1 card at speed 1, and 500 pixels only 0.2.
        const engine::Vector2 d = lastScreenPos - touch.position;
        const float dx = std::clamp(screen.x > 0 ? d.x / screen.x : 0.0f, -maxDragAmount, maxDragAmount);
        const float dy = std::clamp(screen.y > 0 ? d.y / screen.y : 0.0f, -maxDragAmount, maxDragAmount);
        if (dragState == DragState::Starting) {
            // Absolute amounts add up, so moving to and fro counts as well. Two moves of 0.03 pass
            // the 0.05 threshold; the row then shifts by the second alone.
            totalDrag.x += std::fabs(dx);
            totalDrag.y += std::fabs(dy);
            if (totalDrag.x >= minDragAmount || totalDrag.y >= minDragAmount)
                dragState = DragState::Dragging;
            else {
                lastScreenPos = touch.position;
                return;
            }
        }
        if (dragState == DragState::Dragging) {
            l->CurrentIndex += dx * dragSpeed;
            const float count = static_cast<float>(data.size());
            // One correction is enough while a frame's move stays below the item count. An open
            // row may run past its ends until StopDrag clamps it.
            if (l->IndexWrap()) {
                if (l->CurrentIndex < 0)
                    l->CurrentIndex += count;
                else if (l->CurrentIndex >= count)
                    l->CurrentIndex -= count;
            }
            Dirty = true;
            lastScreenPos = touch.position;
        }
        return;
    }
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        StopDrag();
}

}  // namespace CoverFlow
