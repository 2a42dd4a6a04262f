#pragma once
// The episode select windows' carousel: a confirmed card switches the episode, and a short quick
// swipe (2 to 600 canvas units within 0.05 to 0.3 s) steps exactly one card instead of snapping.
#include <cstdint>
#include <functional>

#include "meta/coverflow/UICollectionView.h"

class UICoverFlowView : public CoverFlow::UICollectionView {
public:
    // (episode number, sub-number, chosen by the player)
    using SwitchAction = std::function<void(int32_t, int32_t, bool)>;

    void OnCellClickEvent(CoverFlow::UICoverflowCellBase* sender, const std::any& args) override;
    bool CheckFastDrag() override;
    void RegClickEvent(SwitchAction action) { onSwitchEpisode = std::move(action); }

    SwitchAction onSwitchEpisode;
    // Horizontal length of the last drag in canvas units, positive when the finger moved left.
    float totalMoveX = 0;
};
