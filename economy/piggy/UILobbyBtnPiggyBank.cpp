/*
 * Adds the piggy's pictures and count to an existing lobby button and keeps them in step with the
 * shared record. Attach creates the parts, wires the tap and refreshes once; after that the change
 * signal connected in Awake calls Refresh. Refresh decides whether the button is visible at all,
 * and SetCount picks the pig and the text.
 */
#include "economy/piggy/UILobbyBtnPiggyBank.h"

#include <string>

#include "economy/live/ContentsData.h"
#include "economy/piggy/PopUpPiggyBank.h"
#include "engine/io/Audio.h"
#include "engine/ui/Button.h"
#include "framework/popups/PopupLayout.h"
#include "net/NetworkMessageFunctions.h"

using namespace VexaFramework::Popup;

namespace {

// Null while there is no ContentsData; Refresh then hides the button.
PiggyBankInfo* Piggy() {
    ContentsData* live = ContentsData::Instance();
    return live ? &live->PiggyBankInfo() : nullptr;
}

}  // namespace

UILobbyBtnPiggyBank* UILobbyBtnPiggyBank::Attach(engine::GameObject& button) {
    auto* piggy = button.AddComponent<UILobbyBtnPiggyBank>();
    const char* pigs[] = {"img_piggy_empty", "img_piggy_saving", "img_piggy_full"};
    const engine::Color tints[] = {{0.8f, 0.75f, 0.75f, 1}, {0.95f, 0.6f, 0.7f, 1}, {1, 0.45f, 0.6f, 1}};
    for (int i = 0; i < 3; ++i) {
        engine::Image* pig =
            BuildImage(button, std::string("Pig") + std::to_string(i), pigs[i], {0, 12}, {90, 76}, tints[i]);
        // Lets taps pass through the picture to the button underneath.
        pig->raycastTarget = false;
        piggy->pigIcons.emplace_back(pig->gameObject());
    }
    engine::Text* count = BuildText(button, "PiggyCount", "", {0, -38}, {130, 36}, 28, {1, 1, 1, 1});
    count->raycastTarget = false;
    count->resizeTextForBestFit = true;
    piggy->txtCount = count;
    if (auto* b = button.GetComponent<engine::Button>())
        b->onClick.AddListener(piggy, [piggy] { piggy->OnClick(); });
    // Runs after the parts exist, so the first state has pigs and text to act on.
    piggy->Refresh();
    return piggy;
}

void UILobbyBtnPiggyBank::Awake() {
    if (PiggyBankInfo* piggy = Piggy())
        _dataChange = piggy->dataChangeObserver.Connect(this, [this] { Refresh(); });
}

void UILobbyBtnPiggyBank::Start() {
    engine::Audio::PlaySound("zk_sfx_piggy_icon_jewel_get");
}

void UILobbyBtnPiggyBank::Refresh() {
    PiggyBankInfo* piggy = Piggy();
    // Needs only the option and the level, not a loaded record, so the button can appear before
    // the first reply.
    if (!piggy || !piggy->IsOnPiggy()) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    SetCount();
}

void UILobbyBtnPiggyBank::SetCount() {
    PiggyBankInfo* piggy = Piggy();
    if (!piggy)
        return;
    size_t shown = 0;
    // Stands until a record with code 100 is held, together with pig 0; a tap in this state sends
    // a new request.
    std::string text = "Refresh";
    if (piggy->CanUsePiggy()) {
        const int32_t saved = piggy->piggyBankData.piggySavedCoin;
        if (piggy->IsFull()) {
            shown = 2;
            text = "FULL";
        } else {
            // Saved 0 shows the empty pig and "0", 45 shows the saving pig and "45"; a full piggy
            // shows "FULL" instead of its number.
            shown = saved <= 0 ? 0 : 1;
            text = std::to_string(saved);
        }
    }
    // Sets every pig on each call, so the one shown before is switched off.
    for (size_t i = 0; i < pigIcons.size(); ++i)
        if (engine::GameObject* pig = pigIcons[i].Get())
            pig->SetActive(i == shown);
    if (engine::Text* count = txtCount.Get())
        count->set_text(text);
}

void UILobbyBtnPiggyBank::OnClick() {
    PiggyBankInfo* piggy = Piggy();
    if (piggy && piggy->CanUsePiggy()) {
        PopUpPiggyBank::Show();
        return;
    }
    // No record yet: ask again; the change signal refreshes the button.
    VexaFramework::Network::NetworkMessageFunctions::Net_PiggyBankInfo(nullptr);
}
