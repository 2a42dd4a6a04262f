#pragma once
// A registry of the board's popups, by the game's design: lists of the known and of the active
// in-level popups and a table by kind. Nothing fills them yet, so `isPopUp` answers false; the
// popup stack (PopupManager) is what the level asks about popups on show.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "framework/services/Singleton.h"

class PopUpForIngame;

class PopUpManagerForIngame : public Singleton<PopUpManagerForIngame> {
public:
    std::vector<engine::WeakRef<PopUpForIngame>> _popUpList;
    std::vector<engine::WeakRef<PopUpForIngame>> _activePopUps;
    std::unordered_map<std::string, engine::WeakRef<PopUpForIngame>> dicPopUps;

    // At least one in-level popup is registered as active.
    bool isPopUp() const { return !_activePopUps.empty(); }
};
