#pragma once
// The episode-select window: the carousel of one kind of episode over the lobby. Opening fills the
// carousel with the progress records, centres it on the episode to show, switches dragging on and
// slides the lobby interface out; closing does the reverse and then tells `onCloseNotify`. The
// back key closes it while it is open.
#include <functional>
#include <vector>

#include "data/episodes/EpisodeProgressInfo.h"
#include "engine/core/Object.h"
#include "framework/ui/UIObject.h"
#include "meta/coverflow/UICoverFlowView.h"
#include "meta/lobby/LobbyContext.h"

namespace engine {
class Transform;
}

class UIEpisodeSelectWindow : public UIObject {
public:
    static constexpr const char* Template = "UIEpisodeSelectWindow";
    // Registers the career window's engine template (idempotent).
    static void RegisterTemplate();

    // First-time set-up of a made window: stretched over its parent, scale one, hidden.
    void Init();
    // Fills and shows the window; the career window centres the last reached episode (the first
    // when that record is missing).
    virtual void OpenEpisodeSelectWindow(const std::vector<EpisodeProgressInfo>& records,
                                         UICoverFlowView::SwitchAction switchAction);
    void CreateCells(const std::vector<EpisodeProgressInfo>& records);
    void OnClose();
    void OnCloseButtonClick() { OnClose(); }
    bool IsOpen() const;

    engine::WeakRef<UICoverFlowView> coverFlow;
    std::function<void()> onCloseNotify;
    // The lobby whose interface slides out while the window shows.
    LobbyContextRef lobby;

protected:
    // Shows the window with the carousel at `index`, and the lobby interface out.
    void ShowAt(int32_t index, UICoverFlowView::SwitchAction switchAction);
    // Scales the carousel so that the focused card and the title fit the window's height.
    void FitCardsToScreen(UICoverFlowView& view);
    // Builds the window's look under `root` with the carousel of the given card.
    static void BuildLook(engine::GameObject& root, UIEpisodeSelectWindow& window, const char* title,
                          const CoverFlow::CellTemplate& card);
};
