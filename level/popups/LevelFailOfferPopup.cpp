/*
 * Builds the view shared by the continue offers and carries each one to a single outcome. The
 * accept button leads to the derived class's Accept, and the close button to Decline; a jewel
 * purchase also ends in Decline, with IsBuy telling the two apart. `_closing` marks an offer that
 * is already on its way out and blocks further taps, while `_answered` stops automatic play from
 * answering twice.
 */
#include "level/popups/LevelFailOfferPopup.h"

#include "board/content/GoalTable.h"
#include "data/DataManager.h"
#include "economy/PaymentManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/SharedLog.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameText.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

// The first button accepts and the last one closes, so the order of style.buttons decides which
// handler each gets.
void LevelFailOfferPopup::BuildView(const Look& look, bool hard) {
    using namespace VexaFramework::Popup;
    isHard = hard;
    PopupFrameStyle style;
    style.title = IngameText::Get(look.titleKey, look.title);
    style.message = IngameText::Get(look.messageKey, look.message);
    style.buttons = {IngameText::Get(look.acceptKey, look.accept),
                     IngameText::Get("UI_Common_Close", "Close")};
    style.panelSize = {1040, 680};
    if (hard)
        style.titleBarColor = {0.78f, 0.22f, 0.26f, 1};
    PopupFrame frame = BuildPopupFrame(*gameObject(), style);
    txtMessage = engine::WeakRef<engine::Text>(frame.message);
    if (look.goalRows && frame.message) {
        // The message moves up to make room for the goals between it and the buttons.
        engine::RectTransform::Ensure(frame.message->gameObject())->set_anchoredPosition({0, 150});
        _uiGoals = LevelGoalRows::Build(*frame.panel, 4, {0, -20});
    }
    for (engine::Button* b : frame.buttons) buttons.emplace_back(b);
    btnAccept = engine::WeakRef<engine::Button>(frame.buttons.front());
    btnClose = engine::WeakRef<engine::Button>(frame.buttons.back());
    frame.buttons.front()->onClick.AddListener(this, [this] {
        // Accept is virtual and need not test `_closing`, so the test is here; Decline has its
        // own.
        if (!_closing)
            Accept();
    });
    frame.buttons.back()->onClick.AddListener(this, [this] { Decline(); });
}

void LevelFailOfferPopup::ShowGoals() {
    if (!_uiGoals)
        return;
    // Without a level state an empty table is shown in place of any goals drawn earlier.
    if (const IngameDataStorage* storage = Scene() ? Scene()->state() : nullptr)
        _uiGoals->Show(storage->collectGoals);
    else
        _uiGoals->Show(GoalTable{});
}

void LevelFailOfferPopup::Decline() {
    if (_closing)
        return;
    // Set before Close so that a second tap or a late purchase answer cannot close the popup
    // again.
    _closing = true;
    Close();
}

void LevelFailOfferPopup::Answer(bool acceptOffers) {
    // A purchase leaves `_closing` false until the server answers. This flag makes IsAnswerable
    // false during that wait, so automatic play cannot buy a second time.
    _answered = true;
    if (acceptOffers && CanAccept())
        Accept();
    else
        Decline();
}

void LevelFailOfferPopup::OnPopupClosed() {
    // Covers a popup closed by another route than Decline, so a purchase answer arriving later
    // leaves it alone.
    _closing = true;
    PopUpForIngame::OnPopupClosed();
}

// A balance equal to the price is enough. This reads the balance without opening the store, unlike
// the check in BuyMoveForJewels.
bool LevelFailOfferPopup::HasJewels(int32_t price) const {
    return DataManager::MyInfo().GetCash() >= price;
}

void LevelFailOfferPopup::BuyMoveForJewels(int32_t price) {
    if (!services->payment().CheckJewel(price))
        return;
    DisableColliders();
    services->blocker().ShowLoadingBlocker(false);
    engine::WeakRef<LevelFailOfferPopup> self(this);
    // Popup and scene may both be gone when the answer comes, so they are held weakly; the blocker
    // is reached through the run's own services and is closed in any case.
    engine::WeakRef<BoardSceneContext> scene(Scene());
    using VexaFramework::Network::Enum_JewelUseType;
    VexaFramework::Network::NetworkMessageFunctions::Net_UseJewel(
        Enum_JewelUseType::Move5, price, [self, scene, price, run = &RunServices::OfRun()](bool granted) {
            run->blocker().CloseLoadingBlocker();
            if (granted) {
                // Confirmed, or taken on the device because the message could not be delivered.
                AppEventManager::AppEvent_JEWEL_CONSUMED("Move5", price);
                // The purchase is recorded before the popup is looked up, so it counts even if the
                // offer has disappeared meanwhile.
                DataManager::StatisticInfo().boughtMove = 1;
                if (IngameDataStorage* storage = scene ? scene->state() : nullptr)
                    storage->SaveBigqueryData(BIGQUERY_ACTION::BUY_MOVE);
            } else {
                // A delivered refusal: no moves, and the reply's balance is the player's.
                VexaFramework::SharedLog::Error("The server refused the five moves: none granted");
            }
            LevelFailOfferPopup* popup = self.Get();
            if (!popup)
                return;
            // IsBuy must be set before closing, because the chain that opened the offer reads it
            // in the closed action.
            popup->IsBuy = granted;
            popup->Decline();
        });
}
