#include "meta/LobbyScreenLinks.h"

void LobbyScreenLinks::ShowObjects(bool) {}

void LobbyScreenLinks::HideObjects() {}

bool LobbyScreenLinks::IsTutorialInProgress() {
    return false;
}

bool LobbyScreenLinks::MoveFirstSlotTutorialNextStep() {
    return false;
}

void LobbyScreenLinks::HideStartButtonArrow() {}

void LobbyScreenLinks::SetCaptureButtonActive(bool) {}
