/*
 * Adds episode switching on confirmed taps and one-card swipes to the base carousel, whose
 * StopDrag calls CheckFastDrag before it would snap.
 */
#include "meta/coverflow/UICoverFlowView.h"

#include <cmath>

#include "data/defines/DefineValues.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "meta/coverflow/CellClickParam.h"

void UICoverFlowView::OnCellClickEvent(CoverFlow::UICoverflowCellBase* sender, const std::any& args) {
    UICollectionView::OnCellClickEvent(sender, args);
    // The pointer form of the cast gives null for a plain click's empty arguments, so such a click
    // only selects the card.
    const CellClickParam* param = std::any_cast<CellClickParam>(&args);
    if (param && param->IsConfirmation && onSwitchEpisode)
        onSwitchEpisode(param->episodeID, param->episodeSubID, true);
}

bool UICoverFlowView::CheckFastDrag() {
    if (engine::Input::touchCount() != 1)
        return false;
    const float scale = DefineValues::CanvasScaleFactor() > 0 ? DefineValues::CanvasScaleFactor() : 1.0f;
    // From x 900 to 600 at scale 1.5 is 200 units: a step right, if the timing fits.
    totalMoveX = (dragStartPos.x - engine::Input::GetTouch(0).position.x) / scale;
    if (std::fabs(totalMoveX) < 2)
        return false;
    const float held = engine::Time::realtimeSinceStartup() - fDragTime;
    if (held > 0.3f || held < 0.05f || std::fabs(totalMoveX) > 600)
        return false;
    if (totalMoveX < 0)
        StepLeft();
    else
        StepRight();
    return true;
}
