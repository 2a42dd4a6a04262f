#pragma once
// The few calls the decoration screens make into the lobby's other screens (the main screen's
// controls, the lobby tutorial, the start button's arrow, the top bar's capture button), in one
// place: each does nothing when its screen is not in the scene (tests, the board scene).
#include <cstdint>

class LobbyScreenLinks {
public:
    // The lobby's bottom bar, side columns and top bar slide in (isFirstInLobby: the first showing
    // of this lobby entry, which may play the pending coin effect) or out.
    static void ShowObjects(bool isFirstInLobby);
    static void HideObjects();
    // The lobby tutorial: whether one runs, and the first-slot scenario's next step.
    static bool IsTutorialInProgress();
    static bool MoveFirstSlotTutorialNextStep();
    // The start button's arrow hint goes.
    static void HideStartButtonArrow();
    // The top bar's capture button.
    static void SetCaptureButtonActive(bool active);
};
