#pragma once
// The lobby's piggy-bank button: exactly one of three pigs and the jewels saved ("FULL" when
// full, "Refresh" until a record came), hidden while the piggy is off. It follows the piggy's
// change signal; a tap opens the popup when the piggy is usable, else asks the server again.
//
//   UILobbyBtnPiggyBank* button = UILobbyBtnPiggyBank::Attach(*piggyButtonObject);
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/events/Signal.h"
#include "framework/util/PartRef.h"

class UILobbyBtnPiggyBank : public engine::Component {
public:
    // Puts the pigs and the count on the lobby's button object and takes its clicks.
    static UILobbyBtnPiggyBank* Attach(engine::GameObject& button);

    void Awake() override;
    void Start() override;
    void OnEnable() override { SetCount(); }
    // Hidden while the piggy is off, else SetCount.
    void Refresh();
    void SetCount();
    void OnClick();

    std::vector<VexaFramework::PartRef<engine::GameObject>> pigIcons;
    VexaFramework::PartRef<engine::Text> txtCount;

private:
    VexaFramework::Connection _dataChange;
};
