#pragma once
// The quit confirmation of the board ("IngameQuitPopUp"), opened from the pause popup. Its
// confirm button ends the level as lost by quitting: once the popup has closed, a party-time
// streak is marked lost, the quit row and the level-end report go out (result 3, no coins, the
// moves and special pieces left), the board disappears and the level finishes as QUIT, which
// goes back to the lobby. Any other close (back key, close button) leaves the level running.
// While a party-time streak runs, the popup warns that quitting ends it.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "level/flow/LevelEndReport.h"
#include "level/popups/PopUpForIngame.h"

class PopUpExitIngame : public PopUpForIngame {
public:
    static inline const char* const TEMPLATE = "IngameQuitPopUp";
    static constexpr int32_t QUIT_RESULT = 3;

    static void RegisterTemplate();

    engine::WeakRef<engine::GameObject> FXPartyTimeIcon, IconPartyTimeCoin, nulltestObject;

    // First frame: the party-time warning, exactly when a streak would be lost.
    void Start() override;

    // The confirm button.
    void GameExit();
    // After the confirmed close: streak, report, board, level end.
    void OnClose();
    void SendLevelEndRequest();
    void PlayDisappearBoardEffect();
    LevelEndReport::Params CreateLevelEndNetworkParams();

    // Whether quitting now loses a party-time streak.
    bool LosesPartyTimeStreak();
};
