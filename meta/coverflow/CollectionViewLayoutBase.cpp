/*
 * Keeps a carousel's cards in step with its data and its fractional CurrentIndex. Layout first
 * lets PrepareCells drop cards outside the visible window and create missing ones, then PlaceCell
 * moves each card by its distance from CurrentIndex, at once or with tweens. The Position,
 * EulerAngle and Scale functions decide the shape; this code decides which cards exist, when they
 * move and when they are told about focus.
 */
#include "meta/coverflow/CollectionViewLayoutBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Tweens.h"

namespace CoverFlow {

namespace {
// The tolerance keeps float noise from rewriting transforms or starting tweens for a card already
// in place.
bool Differs(const engine::Vector3& a, const engine::Vector3& b) {
    return std::fabs(a.x - b.x) > 1e-4f || std::fabs(a.y - b.y) > 1e-4f || std::fabs(a.z - b.z) > 1e-4f;
}
// The second modulo brings negative indices into range: -1 of 5 becomes 4. The count must not be
// 0.
int32_t Wrap(int32_t i, int32_t count) {
    return ((i % count) + count) % count;
}
}  // namespace

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
// Window centre and focus both use this, so they agree on the middle card.
int32_t CollectionViewLayoutBase::RoundHalfEven(float value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

void CollectionViewLayoutBase::RegisterCell(const CellTemplate& cellTemplate,
                                            UICoverflowCellBase::ClickHandler handler) {
    CellPoolService::Instance()->RegisterCell(cellTemplate);
    CellInUse = cellTemplate.cellName;
    // An empty handler keeps the earlier one. Cards receive a copy when created, so a new handler
    // does not reach existing cards.
    if (handler)
        OnCellClick = std::move(handler);
}

// Works out the index window first..last around the centre. With 10 entries and 5 cards needed, a
// flat list centred on 5 gets 3..7. On a ring centred on 1, first is -1, which becomes 9, and last
// is 3.
void CollectionViewLayoutBase::PrepareCells(const std::vector<std::any>& data, CellList& cells) {
    const int32_t count = static_cast<int32_t>(data.size());
    const int32_t n = std::min(TotalCellsNeeded(), count);
    const int32_t h = n / 2;
    const int32_t c = RoundHalfEven(CurrentIndex);
    const bool ring = IndexWrap();
    int32_t first = 0, last = -1;
    if (count > 0) {
        if (ring) {
            first = c - h;
            if (first < 0)
                first += count;
            last = c + h;
        } else if (c - h < 0) {
            first = 0;
            last = n;
        } else if (c + h < count) {
            first = c - h;
            last = c + h;
        } else {
            last = count;
            first = count - n;
        }
        // Near the end of a flat list the window is pulled back to the last entry and reaches
        // maxCells entries before it, but not below 0.
        if (!ring && last >= count) {
            last = count - 1;
            first = std::max(0, count - 1 - maxCells);
        }
    }
    // On a ring the loop runs unwrapped from first to last; the window test uses the wrapped end.
    const int32_t wrappedLast = ring && count > 0 ? Wrap(last, count) : last;
    auto outside = [&](int32_t index) {
        if (count == 0)
            return true;
        if (first == wrappedLast)
            return false;
        if (first <= wrappedLast)
            return index < first || index > wrappedLast;
        // The window crosses the ring's seam. For 9..3 out of 10, only indices 4 to 8 are outside.
        return index > wrappedLast && index < first;
    };
    // Clears the mark on older cards, so only those created in this pass jump to their place.
    for (auto& ref : cells)
        if (UICoverflowCellBase* cell = ref.Get())
            cell->Snap = false;
    std::erase_if(cells, [&](const engine::WeakRef<UICoverflowCellBase>& ref) {
        UICoverflowCellBase* cell = ref.Get();
        if (!cell)
            return true;
        if (!outside(cell->Index))
            return false;
        cell->OnCellDestroy();
        return true;
    });
    if (count == 0)
        return;
    int32_t loopLast = last;
    // Makes the loop run past the seam: 9..3 of 10 becomes 9..13, which Wrap turns into 9, 0, 1,
    // 2, 3.
    if (ring && loopLast < first)
        loopLast += count;
    for (int32_t g = first; g <= loopLast; ++g) {
        const int32_t i = Wrap(g, count);
        auto existing =
            std::find_if(cells.begin(), cells.end(), [i](const engine::WeakRef<UICoverflowCellBase>& ref) {
                return ref.Get() && ref.Get()->Index == i;
            });
        if (existing != cells.end()) {
            // A kept card that already has data is not filled again, so a changed entry at the
            // same index does not reach it here.
            if (!existing->Get()->Data.has_value())
                existing->Get()->SetData(data[static_cast<size_t>(i)]);
            continue;
        }
        UICoverflowCellBase* made = CellPoolService::Instance()->CreateCell(CellInUse, transform());
        made->transform()->set_localPosition({0, 0, 0});
        made->Index = i;
        made->Snap = true;
        made->SetData(data[static_cast<size_t>(i)]);
        made->OnClickEvent = OnCellClick;
        cells.emplace_back(made);
    }
}

void CollectionViewLayoutBase::Layout(const std::vector<std::any>& data, CellList& cells, bool dragging) {
    PrepareCells(data, cells);
    PreLayout(data, cells, dragging);
    const int32_t count = static_cast<int32_t>(data.size());
    const int32_t focusIndex = RoundHalfEven(CurrentIndex);
    for (auto& ref : cells)
        if (UICoverflowCellBase* cell = ref.Get())
            PlaceCell(*cell, count, focusIndex, dragging);
    PostLayout(data, cells, dragging);
    // Cleared last, because PlaceCell reads InstantLayout for each card.
    RequiresRelayout = false;
    InstantLayout = false;
}

void CollectionViewLayoutBase::PlaceCell(UICoverflowCellBase& cell, int32_t count, int32_t focusIndex,
                                         bool dragging) {
    bool instant = InstantLayout || cell.Snap;
    float offset = static_cast<float>(cell.Index) - CurrentIndex;
    // Takes the shorter way round the ring. With 10 entries and CurrentIndex 9, card 1 has offset
    // -8, which becomes 2.
    if (IndexWrap() && count > 0) {
        const int32_t k = count / 2;
        if (offset > static_cast<float>(k))
            offset -= static_cast<float>(count);
        else if (offset < -static_cast<float>(k))
            offset += static_cast<float>(count);
        // A change of more than half the ring means the card swapped sides, so it jumps rather
        // than gliding across the view.
        if (std::fabs(cell.FlowIndexOffset - offset) > static_cast<float>(k))
            instant = true;
    }
    cell.FlowIndexOffset = offset;
    engine::Transform* t = cell.transform();
    const engine::Vector3 origin = transform()->position();
    const engine::Vector3 position = Position(offset, cell.Index) + origin;
    const engine::Vector3 rotation = EulerAngle(offset, cell.Index);
    const engine::Vector3 scale = Scale(offset, cell.Index);
    if (instant) {
        // Running tweens must stop first, or they would pull the card away from the place set
        // below.
        engine::Tweens::KillByTarget(t);
        cell.hasTweenTarget = false;
        if (Differs(t->position(), position))
            t->set_position(position);
        cell.CurrentFocused(cell.Index == focusIndex);
        if (Differs(t->localEulerAngles(), rotation))
            t->set_localEulerAngles(rotation);
        if (Differs(t->localScale(), scale))
            t->set_localScale(scale);
        cell.SetActive(true);
        return;
    }
    if (!Differs(t->position(), position))
        return;
    // Already gliding to this place: the running tweens go on.
    if (cell.hasTweenTarget && !Differs(cell.tweenTarget, position) && engine::Tweens::IsTweening(t))
        return;
    engine::Tweens::KillByTarget(t);
    cell.hasTweenTarget = true;
    cell.tweenTarget = position;
    engine::Tween move = engine::Tweens::Move(t, position, animTime);
    // While dragging, a finished move reports no focus. Otherwise focus is judged against
    // CurrentIndex at the end of the move, since it may have changed since the start.
    if (!dragging) {
        engine::WeakRef<UICoverflowCellBase> ref(&cell);
        engine::WeakRef<CollectionViewLayoutBase> self(this);
        move.OnComplete([ref, self] {
            UICoverflowCellBase* done = ref.Get();
            CollectionViewLayoutBase* layout = self.Get();
            if (done && layout)
                done->CurrentFocused(done->Index == RoundHalfEven(layout->CurrentIndex));
        });
    }
    if (Differs(t->localEulerAngles(), rotation))
        engine::Tweens::LocalRotate(t, rotation, animTime);
    if (Differs(t->localScale(), scale))
        engine::Tweens::Scale(t, scale, animTime);
}

}  // namespace CoverFlow
