/*
 * Registers the special window and its card, and opens the window in a set order: cells are
 * created from the records and refreshed before the carousel is shown at the current special
 * episode's index.
 */
#include "meta/select/UISpecialEpisodeSelectWindow.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "meta/select/UISpecialEpisodeSelectCell.h"

void UISpecialEpisodeSelectWindow::RegisterTemplate() {
    // Comes before the early return, so the card template is ensured even when the window's own
    // already exists.
    UISpecialEpisodeSelectCell::RegisterTemplate();
    if (engine::World::HasTemplate(Template))
        return;
    engine::World::RegisterTemplate(Template, [](engine::GameObject& root) {
        auto* window = root.AddComponent<UISpecialEpisodeSelectWindow>();
        // The title is looked up when a window is made, not at registration, so it follows the
        // text table of that moment.
        BuildLook(root, *window, LocalizationText::GetText("UI_SpecialEpisodeSelect_Title").c_str(),
                  {UISpecialEpisodeSelectCell::CellNameText, UISpecialEpisodeSelectCell::Template});
    });
}

void UISpecialEpisodeSelectWindow::OpenEpisodeSelectWindow(const std::vector<EpisodeProgressInfo>& records,
                                                           UICoverFlowView::SwitchAction switchAction) {
    CreateCells(records);
    if (UICoverFlowView* view = coverFlow.Get())
        view->UpdateAllCellsData();
    ShowAt(DataManager::SpecialEpisodeProgress().GetCurrentEpisodeIndex(), std::move(switchAction));
}
