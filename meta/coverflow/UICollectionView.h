#pragma once
// The carousel view: owns the data items, the touch handling and the current position, and asks
// its layout (a component on the same object) to place the cards. One finger drags the row
// (moving the finger right lowers the position); when it lifts, the row snaps to the nearest card
// unless `CheckFastDrag` has handled the release. A tapped card becomes the current one.
#include <any>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "meta/coverflow/CollectionViewLayoutBase.h"

namespace CoverFlow {

class UICollectionView : public engine::Component {
public:
    enum class DragState : int32_t { None = 0, Starting = 1, Dragging = 2 };

    // Registers the card template with the layout (when both are set).
    void Start() override;
    void Update() override;

    // Replaces the data items; the next pass places every card without tweens.
    void Data(std::vector<std::any> items);
    void Relayout() { Dirty = true; }
    void UpdateAllCellsData();
    void SelectCellIndex(int32_t index);
    void StepLeft();
    void StepRight();
    virtual void OnCellClickEvent(UICoverflowCellBase* sender, const std::any& args);
    // True when the release has been handled here (the row then does not snap).
    virtual bool CheckFastDrag() { return false; }
    void StopDrag();
    // One frame of touch handling; Update runs it while `dragEnabled`.
    void HandleTouches();

    CellTemplate cell;
    engine::WeakRef<CollectionViewLayoutBase> layout;
    bool tapSelectEnabled = true;
    bool dragEnabled = true;
    float dragSpeed = 1;
    float minDragAmount = 0.05f;
    float maxDragAmount = 0.2f;
    DragState dragState = DragState::None;
    engine::Vector2 lastScreenPos;
    engine::Vector2 totalDrag;
    bool Dirty = false;
    float fDragTime = 0;
    engine::Vector2 dragStartPos;
    std::vector<std::any> data;
    CellList cells;
};

}  // namespace CoverFlow
