#pragma once
// Every popup template of the game, registered once at start-up by the folders that own them, so
// that any code may open any built popup by its popup-library slot (PopupManager::ShowPopup with
// the slot's name) without first going through the popup class. The popups' own Open operations
// still register their templates too; registering twice changes nothing.
void RegisterGamePopupTemplates();
