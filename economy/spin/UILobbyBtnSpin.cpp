/*
 * Leads a press on the lobby button to the spin popup. OnClick drops quick repeats and hands the
 * press to OpenWithTable, which fetches the reward table if the game data has none and then calls
 * ShowSpinPopUp.
 */
#include "economy/spin/UILobbyBtnSpin.h"

#include "data/DataManager.h"
#include "economy/spin/PopUpSpin.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "net/NetworkMessageFunctions.h"

using VexaFramework::Network::Net_Spin_Info_Result;
using VexaFramework::Network::NetworkMessageFunctions;

UILobbyBtnSpin* UILobbyBtnSpin::Attach(engine::GameObject& button) {
    auto* spin = button.AddComponent<UILobbyBtnSpin>();
    if (auto* b = button.GetComponent<engine::Button>())
        b->onClick.AddListener(spin, [spin] { spin->OnClick(); });
    return spin;
}

void UILobbyBtnSpin::OnClick() {
    const int64_t frame = engine::Time::frameCount();
    // After a press at frame 100, frames 101 to 104 are ignored and 105 counts. A dropped press
    // does not restart the wait.
    if (frame - _lastPressFrame < 5)
        return;
    _lastPressFrame = frame;
    OpenWithTable(false);
}

void UILobbyBtnSpin::ShowSpinPopUp(bool afterActive) {
    PopUpSpin::Show(afterActive);
}

void UILobbyBtnSpin::OpenWithTable(bool afterActive) {
    if (!DataManager::GameInfo().SpinRewardInfos.empty()) {
        ShowSpinPopUp(afterActive);
        return;
    }
    NetworkMessageFunctions::Net_Spin_Info(
        [afterActive](const Net_Spin_Info_Result& reply) {
            if (!reply.result || !reply.data || reply.data->rewardList.empty())
                return;
            GameInfoContainer& game = DataManager::GameInfo();
            // The row list is also stored by itself, because the emptiness check above reads it;
            // the next opening then needs no request.
            game.SpinInfoContainer = *reply.data;
            game.SpinRewardInfos = reply.data->rewardList;
            ShowSpinPopUp(afterActive);
        },
        nullptr);
}
