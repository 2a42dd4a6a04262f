#pragma once
// The rent popup: the rent waiting to be collected, the rent per career episode, the time until it
// can be collected, and the claim. A claim closes the popup at once; the server's answer opens the
// reward popup with the collected coins (or the connection-lost popup when there is none), and the
// rent countdown starts again.
//
// The first claim ends the popup's tutorial look (close button hidden, an arrow at the claim) and
// stores "RentalFeePopupTutorial" = 1.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/events/Signal.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class LobbyContext;
class RentalFeeEpisodeItem;
class RentalTimeManager;

class PopUpRent : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpRental";
    static void RegisterTemplate();
    // At once, in front of any active popup, on the dark background; it counts with the rent of
    // `lobby`.
    static PopUpRent* Show(const std::shared_ptr<LobbyContext>& lobby);

    void Start() override;
    void SetTutorial();
    void SetEpisodeItems();
    void InitCheckTimeOver();
    void ClickClaim();
    void EndTutorial();
    // The reward popup for a collection of `incomeCoin` (the claim's answer).
    static void ShowRewardPopUp(int32_t incomeCoin);
    // Both looks: counting (locked button) or ready (claim button).
    void ShowReady(bool ready);

    VexaFramework::PartRef<engine::Text> txtCollectCoinNum;
    VexaFramework::PartRef<engine::Text> txtRemainTime;
    VexaFramework::PartRef<engine::GameObject> objClaimBtn;
    VexaFramework::PartRef<engine::GameObject> objLockBtn;
    VexaFramework::PartRef<engine::GameObject> btnClose;
    VexaFramework::PartRef<engine::GameObject> fxArrow;
    std::vector<VexaFramework::PartRef<RentalFeeEpisodeItem>> rentalFeeEpisodeItemList;

private:
    // The lobby's rent countdown, while the lobby that opened the popup lives.
    RentalTimeManager* Rent() const;
    // Not a share: a popup never keeps its lobby alive.
    std::weak_ptr<LobbyContext> _lobby;
    VexaFramework::Connection _rentTick;
    VexaFramework::Connection _rentOver;
};
