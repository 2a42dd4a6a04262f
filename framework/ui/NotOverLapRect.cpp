/*
 * Separates panels by comparing rectangles built from world positions and then changing the
 * anchored position of one of them. CheckOverLap searches for a pair and MoveAway relocates its
 * later panel. The search then starts over, because a move can create an overlap with a panel
 * already passed. References that no longer resolve are skipped.
 */
#include "framework/ui/NotOverLapRect.h"

#include "engine/core/GameObject.h"

namespace VexaFramework {

namespace {

// Corner at the panel's world position, size of its own rectangle.
engine::Rect CornerRect(engine::RectTransform* r) {
    engine::Vector3 p = r->transform()->position();
    engine::Rect own = r->rect();
    return {p.x, p.y, own.width, own.height};
}

// The comparisons are strict, so panels that merely touch do not overlap: one ending at x = 100 is
// clear of one starting there.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() > b.x && b.xMax() > a.x && a.yMax() > b.y && b.yMax() > a.y;
}

}  // namespace

int32_t NotOverLapRect::CheckOverLap() {
    int32_t moves = 0;
    bool moved = true;
    while (moved && moves < MaxMoves) {
        moved = false;
        for (size_t i = 0; i < targetRects.size() && !moved; ++i) {
            engine::RectTransform* first = targetRects[i].Get();
            if (!first)
                continue;
            engine::Rect a = CornerRect(first);
            for (size_t j = i + 1; j < targetRects.size(); ++j) {
                engine::RectTransform* later = targetRects[j].Get();
                if (!later)
                    continue;
                if (!Overlap(a, CornerRect(later)))
                    continue;
                MoveAway(first, later);
                ++moves;
                moved = true;
                break;
            }
        }
    }
    return moves;
}

void NotOverLapRect::MoveAway(engine::RectTransform* from, engine::RectTransform* moving) {
    engine::Vector2 a = from->anchoredPosition();
    engine::Vector2 b = moving->anchoredPosition();
    // Coinciding panels have no direction between them, and a zero vector would leave them
    // together, so a diagonal is used.
    engine::Vector2 d = (a == b) ? engine::Vector2{1, 1} : (b - a).Normalized();
    if (engine::RectTransform* boundary = boundaryRect.Get()) {
        engine::Vector3 p = moving->transform()->position();
        engine::Rect r = moving->rect();
        engine::Vector3 bp = boundary->transform()->position();
        engine::Rect br = boundary->rect();
        // The panel's present place is tested, before the move; sticking out on either side
        // reverses the horizontal direction.
        if (p.x + r.width / 2 > bp.x + br.width / 2 || p.x - r.width / 2 < bp.x - br.width / 2)
            d.x = -d.x;
        if (p.y - r.height / 2 < bp.y - br.height / 2 || p.y + r.height / 2 > bp.y + br.height / 2)
            d.y = -d.y;
    }
    // The distance counts from the earlier panel, not from the moving one: a width of 200 puts the
    // later panel 250 along d.
    moving->set_anchoredPosition(a + d * (from->rect().width + 50));
}

}  // namespace VexaFramework
