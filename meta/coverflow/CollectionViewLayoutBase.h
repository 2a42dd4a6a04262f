#pragma once
// The layout of a carousel: keeps a window of card objects around the current position (in cards:
// `CurrentIndex`, 0 the first data item), and places, turns and scales them, instantly or by
// tweens over `animTime`. A card's index offset is its data index minus `CurrentIndex`.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "meta/coverflow/CellPoolService.h"
#include "meta/coverflow/UICoverflowCellBase.h"

namespace CoverFlow {

using CellList = std::vector<engine::WeakRef<UICoverflowCellBase>>;

class CollectionViewLayoutBase : public engine::Component {
public:
    virtual int32_t TotalCellsNeeded() { return maxCells; }
    // True makes the row a ring; false ends it at the first and last item.
    virtual bool IndexWrap() { return false; }
    virtual void Layout(const std::vector<std::any>& data, CellList& cells, bool dragging);
    virtual engine::Vector3 EulerAngle(float indexOffset, int32_t index) { return {}; }
    virtual engine::Vector3 Position(float indexOffset, int32_t index) { return {}; }
    virtual engine::Vector3 Scale(float indexOffset, int32_t index) { return {1, 1, 1}; }
    virtual float Alpha() { return 1; }
    virtual void PreLayout(const std::vector<std::any>& data, CellList& cells, bool dragging) {}
    virtual void PostLayout(const std::vector<std::any>& data, CellList& cells, bool dragging) {}

    // Registers the template with the card registry, uses it for new cards and gives them
    // `handler` as their click handler (when one is given).
    void RegisterCell(const CellTemplate& cellTemplate, UICoverflowCellBase::ClickHandler handler);
    // The window of cards: drops the cards outside it and makes the missing ones.
    void PrepareCells(const std::vector<std::any>& data, CellList& cells);
    // `value` rounded to the nearest whole number, halves to even.
    static int32_t RoundHalfEven(float value);

    float animTime = 1;
    int32_t maxCells = 16;
    std::string CellInUse;
    UICoverflowCellBase::ClickHandler OnCellClick;
    float CurrentIndex = 0;
    bool RequiresRelayout = false;
    bool InstantLayout = false;

private:
    void PlaceCell(UICoverflowCellBase& cell, int32_t count, int32_t focusIndex, bool dragging);
};

}  // namespace CoverFlow
