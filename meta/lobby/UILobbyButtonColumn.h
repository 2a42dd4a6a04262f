#pragma once
// One side of the lobby's feature buttons, laid out for the screen it is on. The column's own
// rectangle spans the height between the top bar and the bottom bar; its shown children (the
// feature buttons with their name pills, the party-time gauge) stand in it in their order, top to
// bottom, each in an equal share of the height. What does not fit goes into a further column
// towards the middle of the screen. Before it takes another column the layout shrinks the
// buttons a little (down to `minScale`), so that a wide, short screen keeps them near its edge;
// the columns of one screen share the smallest such scale, so that all buttons have one size.
//
// Objects that are not the column's own but stand in its way (the room's all-slot button, a
// tester's button) are `keepClear`: a column they reach into ends before them.
//
//   auto* layout = column->gameObject()->AddComponent<UILobbyButtonColumn>();
//   layout->inward = 1;  // a left column grows to the right
//   layout->keepClear.emplace_back(allSlotButton->rectTransform());
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/PartRef.h"

class UILobbyButtonColumn : public engine::Component {
public:
    // One place of a button: a 130-unit button with its name pill below it, and room around.
    static constexpr float CellWidth = 216.f;
    static constexpr float CellHeight = 184.f;
    // The gap kept between a column and an object it keeps clear of.
    static constexpr float ClearGap = 8.f;

    // +1: further columns stand to the right of the first (the left side); -1: to its left.
    float inward = 1;
    float minScale = 0.8f;
    // The column's resting x (anchored), so that an obstacle is seen where it stands while the
    // column slides off the screen and back.
    float restX = 0;
    std::vector<VexaFramework::PartRef<engine::RectTransform>> keepClear;

    // Lays the children out again when what the layout depends on has changed since the last
    // frame (the shown children, the column's size, the obstacles, the other columns' scale).
    void LateUpdate() override;
    // Places the shown children now.
    void Arrange();
    // How many columns the last layout used (1 with nothing shown), and their scale.
    int columnsUsed() const { return _columns; }
    float scale() const { return _scale; }
    // How far the columns reach from the first column's centre towards the middle, in the
    // column's units: what a slide off the screen has to move beyond the first column.
    float inwardReach() const { return (_columns - 1) * CellWidth * _scale; }

private:
    // The centres of the places of `count` items at `scale`, filled column by column, and the
    // number of columns they take. `obstacles` are in the column's own space.
    std::vector<engine::Vector2> Plan(size_t count, float scale, const std::vector<engine::Rect>& obstacles,
                                      int* columns);

    // A digest of what the layout depends on, as it stood at the last layout.
    uint64_t Inputs();

    int _columns = 1;
    float _scale = 1;
    float _preferredScale = 1;  // what this column alone would take
    uint64_t _laidOutFor = 0;
    bool _laidOut = false;
    std::vector<VexaFramework::PartRef<UILobbyButtonColumn>> _siblings;
    bool _siblingsFound = false;
};
