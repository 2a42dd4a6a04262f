/*
 * Shows the rent of the player's episodes beside either a claim button or a locked countdown. Show
 * opens the popup and then hands it the lobby, which is held weakly and leads to the rental timer.
 * Start begins in the locked state, fills the rows and then follows the timer's signals, which
 * switch between the two buttons. ClickClaim sends the request and closes the popup at once, so
 * the reply is handled without touching the popup.
 */
#include "meta/rent/PopUpRent.h"

#include <algorithm>
#include <optional>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/StringUtil.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/rent/PopUpRentReward.h"
#include "meta/rent/RentalFeeEpisodeItem.h"
#include "meta/rent/RentalTimeManager.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"

using VexaFramework::Network::Net_Rent_Collect_Result;
using VexaFramework::Network::NetworkMessageFunctions;
using namespace VexaFramework::Popup;

namespace {

void BuildPopUpRent(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Rent_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {1500, 820}});
    auto* popup = root.AddComponent<PopUpRent>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    // The rows of the career episodes scroll in a list at the left; the claim sits at the right.
    engine::Image* view =
        BuildImage(panel, "RentalFeeEpisodeList", "", {-240, -40}, {940, 560}, {0, 0, 0, 0.08f});
    view->gameObject()->AddComponent<engine::RectMask2D>();
    engine::GameObject* rows = engine::GameObject::Create("RentalFeeEpisodeItems", view->gameObject());
    // The number of rows is fixed here, when the popup is built, and is at least one even with no
    // episode records. SetEpisodeItems therefore has to check both lengths.
    const size_t count = std::max<size_t>(1, DataManager::EpisodeProgress().episodeProgressInfo.size());
    engine::RectTransform* content = engine::RectTransform::Ensure(rows);
    // Anchor and pivot are both at the top edge, so a longer list grows downwards and opens at its
    // first row.
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({920, 170.f * static_cast<float>(count) + 10});
    content->set_anchoredPosition({0, 0});
    for (size_t i = 0; i < count; ++i) {
        RentalFeeEpisodeItem* row = RentalFeeEpisodeItem::Build(&rows->transform());
        engine::RectTransform* rt = engine::RectTransform::Ensure(row->gameObject());
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Rows are 170 apart, with 90 left at either end. Three rows lie at -90, -260 and -430 in
        // a content 520 high, which fits the view of 560; a fourth makes it 690 and the list
        // scrolls.
        rt->set_anchoredPosition({0, -90.f - 170.f * static_cast<float>(i)});
        popup->rentalFeeEpisodeItemList.emplace_back(row);
    }
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    BuildImage(panel, "CoinIcon", "ui_icon_coin", {370, 160}, {90, 90}, {1, 0.8f, 0.2f, 1});
    popup->txtCollectCoinNum = BuildText(panel, "CollectCoin", "+0", {580, 160}, {300, 90}, 52,
                                         {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
    engine::Button* claim =
        BuildLabelButton(panel, "ClaimButton", LocalizationText::GetText("UI_Rent_Claim"), {300, -170},
                         {380, 120}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    engine::Button* lock = BuildLabelButton(panel, "LockButton", "", {520, -120}, {380, 120},
                                            {0.6f, 0.6f, 0.6f, 1}, "ui_box_lock");
    // This button is only a backdrop for the remaining time. It takes no press, has no listener
    // and is left out of `buttons` below.
    lock->set_interactable(false);
    popup->txtRemainTime =
        BuildText(*lock->gameObject(), "RemainTime", "", {0, 0}, {360, 100}, 44, {1, 1, 1, 1});
    engine::Image* arrow =
        BuildImage(panel, "TutorialArrow", "ui_arrow_tutorial", {520, 0}, {90, 110}, {1, 0.85f, 0.2f, 1});
    arrow->raycastTarget = false;
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {700, 360}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->objClaimBtn = claim->gameObject();
    popup->objLockBtn = lock->gameObject();
    popup->fxArrow = arrow->gameObject();
    popup->btnClose = close->gameObject();
    for (engine::Button* b : {claim, close}) popup->buttons.emplace_back(b);
    claim->onClick.AddListener(popup, [popup] { popup->ClickClaim(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
}

// Any stored value other than 0 counts as done; EndTutorial writes 1.
bool TutorialDone() {
    return engine::Preferences::Shared().GetInt(DefineValues::RentalFeePopupTutorial) != 0;
}

}  // namespace

void PopUpRent::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, BuildPopUpRent);
}

// `lobby` must not be null, since its services are used straight away. The result is null when
// there is no popup library.
PopUpRent* PopUpRent::Show(const std::shared_ptr<LobbyContext>& lobby) {
    RegisterTemplate();
    PopupLibrary* library = lobby->services.library();
    if (!library)
        return nullptr;
    PopUpRent* popup = lobby->services.popups().ShowPopup<PopUpRent>(library->PopUpRental, false);
    // The lobby is set only after ShowPopup returns, so code that runs while the popup is being
    // opened cannot reach the rental timer yet.
    if (popup)
        popup->_lobby = lobby;
    return popup;
}

// Null when the lobby has gone or has no rental timer, so callers check it on each use.
RentalTimeManager* PopUpRent::Rent() const {
    std::shared_ptr<LobbyContext> lobby = _lobby.lock();
    return lobby ? lobby->rent.Get() : nullptr;
}

void PopUpRent::Start() {
    if (engine::GameObject* arrow = fxArrow.Get())
        arrow->SetActive(false);
    // Locked is the starting state and InitCheckTimeOver comes last. In the other order this call
    // would hide a claim that is already due. Without a rental timer the popup stays locked.
    ShowReady(false);
    SetTutorial();
    SetEpisodeItems();
    if (engine::Text* t = txtCollectCoinNum.Get())
        t->set_text("+" + YorlUtil::StringUtil::ToMoneyString(DataManager::EpisodeProgress().rent_income));
    InitCheckTimeOver();
}

// Shows exactly one of the two buttons, so a claim is never offered beside a running countdown.
void PopUpRent::ShowReady(bool ready) {
    if (engine::GameObject* claim = objClaimBtn.Get())
        claim->SetActive(ready);
    if (engine::GameObject* lock = objLockBtn.Get())
        lock->SetActive(!ready);
}

// Hides the close button only when the rent is due. During a countdown the claim is hidden too,
// and the player would be left with no button to press.
void PopUpRent::SetTutorial() {
    RentalTimeManager* rent = Rent();
    if (TutorialDone() || !rent || !rent->IsTimeOver())
        return;
    if (engine::GameObject* close = btnClose.Get())
        close->SetActive(false);
    if (engine::GameObject* arrow = fxArrow.Get())
        arrow->SetActive(true);
}

// Pairs records with rows by index. A record whose code lies beyond finalEpisodeCode is skipped
// but still uses up its index, so its row stays as it was built.
void PopUpRent::SetEpisodeItems() {
    const EpisodeProgressContainer& career = DataManager::EpisodeProgress();
    const auto& records = career.episodeProgressInfo;
    for (size_t i = 0; i < records.size() && i < rentalFeeEpisodeItemList.size(); ++i)
        if (records[i].episodeCode <= career.finalEpisodeCode)
            if (RentalFeeEpisodeItem* row = rentalFeeEpisodeItemList[i].Get())
                row->SetData(records[i]);
}

void PopUpRent::InitCheckTimeOver() {
    RentalTimeManager* rent = Rent();
    if (!rent)
        return;
    // Each tick locks the claim again as well as updating the text, so a countdown that restarts
    // while the popup is open takes the claim button away.
    _rentTick = rent->CoinTimeSecondData.Connect(this, [this](const std::string& remainTime) {
        ShowReady(false);
        if (engine::Text* t = txtRemainTime.Get())
            t->set_text(remainTime);
    });
    _rentOver = rent->CoinTimeSecondComplete.Connect(this, [this] { ShowReady(true); });
    // Covers a countdown that ended before the popup connected, when the completion signal may
    // already have passed.
    if (rent->IsTimeOver())
        ShowReady(true);
}

// The blocker goes up before the request is sent and comes down first thing in the reply, ahead of
// the checks, so success and failure both release the screen.
void PopUpRent::ClickClaim() {
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    // The popup closes at once; the answer restarts the countdown of the lobby that is left.
    std::weak_ptr<LobbyContext> lobby = _lobby;
    // Captures the weak lobby and not `this`, because the popup may be gone by the time the answer
    // comes.
    NetworkMessageFunctions::Net_rent_collect(
        false, [lobby](const std::optional<Net_Rent_Collect_Result>& reply) {
            if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
                blocker->CloseLoadingBlocker();
            // A refusal is no collection: nothing was paid, so it is treated as no answer.
            if (!reply || !reply->result || !reply->data) {
                // On this path the countdown is not restarted, no coins are logged and no reward
                // popup opens.
                PopUpHelper::PopUpNetworkError();
                return;
            }
            AppEventManager::AppEvent_COIN_EARNED(COIN_EARNED_BY::Rent_fee, reply->data->rent_income);
            // Only the restart of the countdown needs the lobby. If the player has left it, the
            // coins are still logged and the reward still shown, both with the amount from the
            // reply.
            if (std::shared_ptr<LobbyContext> still = lobby.lock())
                if (RentalTimeManager* rent = still->rent.Get())
                    rent->AddRentalFeeTime();
            ShowRewardPopUp(reply->data->rent_income);
        });
    // Hidden right away, so that a second press while the popup closes cannot send another
    // request.
    if (engine::GameObject* claim = objClaimBtn.Get())
        claim->SetActive(false);
    // The tutorial ends with the press and not with the answer, so a claim that fails still counts
    // as having completed it.
    if (!TutorialDone())
        EndTutorial();
    Close();
}

// Undoes what SetTutorial did and stores the flag that stops it from running at later openings.
void PopUpRent::EndTutorial() {
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL("10. Rental Button Clicked");
    if (engine::GameObject* close = btnClose.Get())
        close->SetActive(true);
    if (engine::GameObject* arrow = fxArrow.Get())
        arrow->SetActive(false);
    engine::Preferences::Shared().SetInt(DefineValues::RentalFeePopupTutorial, 1);
}

// Uses no member of the popup, which lets the reply call it after the popup has closed.
void PopUpRent::ShowRewardPopUp(int32_t incomeCoin) {
    PopUpRentReward::Show(incomeCoin);
}
