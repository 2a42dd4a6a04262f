#pragma once
// The sales in the lobby: the sale button (with its countdown, icon and seasonal alert), and the
// special-offer, starter-pack and Black Friday buttons in an inner left column, each set up
// when the lobby is built; and the sale's answers for the entry popups and the main screen.
#include <memory>

class LobbyContext;
class InitialPopUpSequenceController;
class UILobbyMain;

class LobbySalesButtons {
public:
    static void Build(UILobbyMain& main, InitialPopUpSequenceController* entryPopups);
};
