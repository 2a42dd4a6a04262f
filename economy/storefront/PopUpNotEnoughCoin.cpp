/*
 * Tells the player that coins are short and offers the lucky spin as a way on. A click opens the
 * spin at once when the reward table is already in the shared game info; otherwise it requests the
 * table first and opens the spin from the reply. Both paths end in `ShowSpinPopUp`, which also
 * closes this popup, while a failed request leaves it open.
 */
#include "economy/storefront/PopUpNotEnoughCoin.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "economy/storefront/StoreFrontLinks.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::Net_Spin_Info_Result;
using VexaFramework::Network::NetworkMessageFunctions;
using namespace VexaFramework::Popup;

namespace {

void BuildNotEnoughCoin(engine::GameObject& root) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Popup_NotEnoughCoin_Title"),
                               .message = LocalizationText::GetText("UI_Popup_NotEnoughCoin_Message"),
                               .buttons = {},
                               .panelSize = {980, 600}});
    auto* popup = root.AddComponent<PopUpNotEnoughCoin>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    // The message above, the coin between it and the button.
    engine::RectTransform* message = frame.message->rectTransform();
    // Moves and resizes the frame's message to make room for the coin icon, which is centred at y
    // = -40 above the button at -190.
    message->set_anchoredPosition({0, 105});
    message->set_sizeDelta({880, 130});
    BuildImage(panel, "CoinIcon", "ui_icon_coin", {0, -40}, {110, 110}, {1, 0.8f, 0.2f, 1})->raycastTarget =
        false;
    engine::Button* spin = BuildLabelButton(panel, "GoToSpinButton",
                                            LocalizationText::GetText("UI_Popup_NotEnoughCoin_GoToSpin"),
                                            {0, -190}, {420, 120}, {0.3f, 0.8f, 0.75f, 1}, "ui_box_label");
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {430, 250}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->btnGoToSpin = spin;
    for (engine::Button* b : {spin, close}) popup->buttons.emplace_back(b);
    spin->onClick.AddListener(popup, [popup] { popup->OnClickGoToSpin(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

}  // namespace

void PopUpNotEnoughCoin::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildNotEnoughCoin);
}

void PopUpNotEnoughCoin::OnClickGoToSpin() {
    // Ignores repeated clicks within five frames. After a click accepted at frame 100, one at 104
    // is dropped and one at 105 passes. A dropped click does not update the stored frame, so
    // steady tapping cannot extend the wait.
    const int64_t frame = engine::Time::frameCount();
    if (frame - _lastClickFrame < 5)
        return;
    _lastClickFrame = frame;
    if (!DataManager::GameInfo().SpinRewardInfos.empty()) {
        ShowSpinPopUp();
        return;
    }
    // One table request at a time; the network layer shows the loading blocker until it answers.
    if (_requesting)
        return;
    _requesting = true;
    // The popup can be gone before the answer comes, so the callbacks hold a weak reference and
    // test it before touching the popup.
    engine::WeakRef<PopUpNotEnoughCoin> self(this);
    NetworkMessageFunctions::Net_Spin_Info(
        [self](const Net_Spin_Info_Result& reply) {
            // Stored before the popup is looked up, so the table is kept even if the popup has
            // closed. Once the reward list is not empty, later clicks skip the request.
            if (reply.data) {
                GameInfoContainer& game = DataManager::GameInfo();
                game.SpinInfoContainer = *reply.data;
                game.SpinRewardInfos = reply.data->rewardList;
            }
            if (PopUpNotEnoughCoin* popup = self.Get()) {
                // Both callbacks reset this flag; if one did not, the button would stay dead for
                // as long as the table is empty.
                popup->_requesting = false;
                popup->ShowSpinPopUp();
            }
        },
        [self] {
            // No table: the popup stays open for another try.
            if (PopUpNotEnoughCoin* popup = self.Get())
                popup->_requesting = false;
        });
}

// The spin is reached through a hook that may not be set. Both the links object and the hook are
// tested before the call, and without them the popup only logs and closes, so the player is not
// left on a button that leads nowhere.
void PopUpNotEnoughCoin::ShowSpinPopUp() {
    StoreFrontLinks* links = StoreFrontLinks::Instance();
    if (links && links->showSpinPopup)
        links->showSpinPopup();
    else
        myLog.Log("The lucky spin is not in the game yet: the not-enough-coin popup closes without it");
    Close();
}
