/*
 * Builds the episode-select window and runs its opening and closing around the carousel.
 * RegisterTemplate registers the look, Init stretches and hides the window, and
 * OpenEpisodeSelectWindow fills the cards before ShowAt selects one and shows the window. ShowAt
 * and OnClose mirror each other: dragging, the close-button event and the lobby interface are
 * switched in one and switched back in the other.
 */
#include "meta/select/UIEpisodeSelectWindow.h"

#include <algorithm>
#include <any>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "meta/coverflow/CoverFlowLayout.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/select/UIEpisodeSelectCell.h"

using VexaFramework::Popup::BuildImage;
using VexaFramework::Popup::BuildLabelButton;
using VexaFramework::Popup::BuildText;

namespace {
constexpr int kWindowSortingOrder = 60;
}

void UIEpisodeSelectWindow::RegisterTemplate() {
    // Stands before the early return because the carousel looks up its cards by this template's
    // name and needs it registered whatever the state of the window's own.
    UIEpisodeSelectCell::RegisterTemplate();
    if (engine::World::HasTemplate(Template))
        return;
    engine::World::RegisterTemplate(Template, [](engine::GameObject& root) {
        auto* window = root.AddComponent<UIEpisodeSelectWindow>();
        // The title pointer belongs to a temporary string that lives only until BuildLook returns,
        // so BuildLook must not keep it.
        BuildLook(root, *window, LocalizationText::GetText("UI_EpisodeSelect_Title").c_str(),
                  {UIEpisodeSelectCell::CellNameText, UIEpisodeSelectCell::Template});
    });
}

void UIEpisodeSelectWindow::BuildLook(engine::GameObject& root, UIEpisodeSelectWindow& window,
                                      const char* title, const CoverFlow::CellTemplate& card) {
    engine::RectTransform::Ensure(&root);
    auto* canvas = root.AddComponent<engine::Canvas>();
    // Gives the window a sorting order of its own, instead of the one it would take from a canvas
    // above it.
    canvas->overrideSorting = true;
    canvas->sortingOrder = kWindowSortingOrder;
    engine::Image* dim = BuildImage(root, "Dim", "", {0, 0}, {0, 0}, {0.1f, 0.08f, 0.12f, 0.75f});
    // The image was built with zero size; anchored to all four corners of the window, it covers
    // exactly the window's area on any screen.
    engine::RectTransform::Ensure(dim->gameObject())->SetAnchors({0, 0}, {1, 1});
    // The title and the close button keep to the top edge, the cards to the middle, on every
    // screen shape (the visible height runs from 864 units at 20:9 to 1440 at 4:3).
    engine::Text* heading =
        BuildText(root, "Title", title, {0, -100}, {900, 100}, 64, engine::Color::white());
    engine::RectTransform::Ensure(heading->gameObject())->SetAnchors({0.5f, 1}, {0.5f, 1});
    engine::GameObject* carousel = engine::GameObject::Create("CoverFlow", &root);
    engine::RectTransform::Ensure(carousel)->set_anchoredPosition({0, -40});
    auto* layout = carousel->AddComponent<CoverFlow::CoverFlowLayout>();
    layout->centralGap = 0;
    layout->sideGaps = 0.32f;
    layout->animTime = 0.35f;
    auto* view = carousel->AddComponent<UICoverFlowView>();
    view->layout = layout;
    view->cell = card;
    window.coverFlow = view;
    engine::Button* close =
        BuildLabelButton(root, "CloseButton", "X", {-100, -100}, {120, 120}, {0.86f, 0.35f, 0.3f, 1});
    engine::RectTransform::Ensure(close->gameObject())->SetAnchors({1, 1}, {1, 1});
    // The listener holds the window weakly, so a click that arrives after the window is gone does
    // nothing.
    engine::WeakRef<UIEpisodeSelectWindow> self(&window);
    close->onClick.AddListener(&window, [self] {
        if (UIEpisodeSelectWindow* w = self.Get())
            w->OnCloseButtonClick();
    });
}

void UIEpisodeSelectWindow::Init() {
    engine::RectTransform* rect = engine::RectTransform::Ensure(gameObject());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->set_sizeDelta({0, 0});
    rect->set_anchoredPosition({0, 0});
    transform()->set_localScale({1, 1, 1});
    // Dragging is allowed only while the window is open: ShowAt turns it on and OnClose off again.
    if (UICoverFlowView* view = coverFlow.Get())
        view->dragEnabled = false;
    gameObject()->SetActive(false);
}

// The object's active flag is itself the open state, so there is no second flag to keep in step.
bool UIEpisodeSelectWindow::IsOpen() const {
    return gameObject()->activeSelf();
}

void UIEpisodeSelectWindow::CreateCells(const std::vector<EpisodeProgressInfo>& records) {
    UICoverFlowView* view = coverFlow.Get();
    if (!view)
        return;
    std::vector<std::any> items;
    items.reserve(records.size());
    // Each item must hold exactly an EpisodeProgressInfo, the type the card casts back to; any
    // other type would leave the card unfilled. The items are copies, so records changed later
    // reach the cards only through another call.
    for (const EpisodeProgressInfo& record : records) items.emplace_back(record);
    view->Data(std::move(items));
}

void UIEpisodeSelectWindow::OpenEpisodeSelectWindow(const std::vector<EpisodeProgressInfo>& records,
                                                    UICoverFlowView::SwitchAction switchAction) {
    CreateCells(records);
    // With an empty list there are no cards to refresh, but the window still opens.
    if (UICoverFlowView* view = coverFlow.Get(); view && !view->data.empty())
        view->UpdateAllCellsData();
    ShowAt(DataManager::EpisodeProgress().GetLastEpisodeIndex(), std::move(switchAction));
}

void UIEpisodeSelectWindow::ShowAt(int32_t index, UICoverFlowView::SwitchAction switchAction) {
    engine::WeakRef<UIEpisodeSelectWindow> self(this);
    // Registered at each opening and removed in OnClose, so the two calls have to stay paired.
    RegisterCloseButtonEvent(CloseAction(this, "OnClose", [self] {
        if (UIEpisodeSelectWindow* w = self.Get())
            w->OnClose();
    }));
    UICoverFlowView* view = coverFlow.Get();
    if (view) {
        FitCardsToScreen(*view);
        // Set before the selection, so that a switch raised while selecting would reach this
        // caller's action and not the one from the previous opening.
        view->onSwitchEpisode = std::move(switchAction);
        // An episode missing from the list (index -1) shows the first one.
        view->SelectCellIndex(std::max(0, index));
        view->dragEnabled = true;
    }
    // Activated after the carousel has been scaled and placed, so the window appears with the
    // right card in the middle.
    gameObject()->SetActive(true);
    // The scene may be gone and is checked, but lobby itself must be set before the window is
    // opened or closed.
    if (LobbyScene* scene = lobby->scene.Get())
        scene->HideLobbyInterface();
}

void UIEpisodeSelectWindow::FitCardsToScreen(UICoverFlowView& view) {
    // The focused card stands 720 x 1.16 units tall; it keeps a band for the title above it and
    // as much below, and shrinks only on screens lower than that (wider than 16:9).
    constexpr float kFocusedCardHeight = 720.f * 1.16f;
    constexpr float kTitleBands = 2 * 120.f;
    const float height = engine::RectTransform::Ensure(gameObject())->rect().height;
    // The card needs 835.2 units and the bands 240. At a height of 864 the scale is 624 / 835.2,
    // about 0.75; at 1080 the quotient is just over 1 and is held at 1. A height of 0, as before
    // any layout, keeps full size.
    const float fit = height > 0 ? std::min(1.f, (height - kTitleBands) / kFocusedCardHeight) : 1.f;
    view.transform()->set_localScale({fit, fit, 1});
}

void UIEpisodeSelectWindow::OnClose() {
    if (UICoverFlowView* view = coverFlow.Get())
        view->dragEnabled = false;
    gameObject()->SetActive(false);
    RemoveCloseButtonEvent();
    if (LobbyScene* scene = lobby->scene.Get())
        scene->ShowLobbyInterface(false);
    // Told last, when the window is hidden and the lobby is back, so a listener that opens the
    // window again is not undone by the remaining steps.
    if (onCloseNotify)
        onCloseNotify();
}
