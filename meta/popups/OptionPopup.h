#pragma once
// The lobby's settings popup (the top bar's option button): the sound-effect and music switches,
// kept in the game info's local options, the player's server id and the version, Facebook connect
// and disconnect (either restarts the game), the profile popup and quitting.
//
// Opening shows the stored switches as they are: it changes no volume category it was not asked
// to, and it counts no switch the player did not press. Music off stops the music only; the
// sound effects keep their own switch.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"
#include "level/flow/RunServices.h"

class OptionPopup : public DefaultPopup {
public:
    static constexpr const char* NAME = "OptionPopup";
    static constexpr const char* SFX = "SFX";
    static constexpr const char* BGM = "BGM";
    static void RegisterTemplate();
    // After the active popup, on the dark background (the top bar's option button).
    static OptionPopup* Show();

    void PlayPopupInAnimation() override;
    void CheckFBAndSetButtons();
    // The switches as the player presses them: flip, count one change, apply, store.
    void ToggleSFX();
    void ToggleBGM();
    void OnToggleSFX();
    void OnToggleBGM();
    void OnClickProfile();
    void SetProfile();
    void OnGameExit();
    void OnConnectFB();
    void OnDisconnectFB();
    void OnConnectAppleLogin() {}
    void OnDisconnectAppleLogin() {}
    // The profile picture's name for the player ("profile_pic4").
    static std::string ProfilePictureName(int32_t userPic, const std::string& tvUid);

    VexaFramework::PartRef<engine::GameObject> btnSFXOn, btnSFXOff, btnBGMOn, btnBGMOff;
    VexaFramework::PartRef<engine::Text> tvuidText, verText;
    VexaFramework::PartRef<engine::GameObject> fbDisonnectButton;
    std::vector<VexaFramework::PartRef<engine::GameObject>> loginButtons;
    std::vector<VexaFramework::PartRef<engine::GameObject>> loginButtons_iOS;
    VexaFramework::PartRef<engine::GameObject> appleDisconnectButton;
    VexaFramework::PartRef<engine::Image> profileImages;
    VexaFramework::PartRef<engine::GameObject> editButtonObj;
    bool _isSFXOn = true;
    bool _isBGMOn = true;

    // The social login, when the game has one: logged in, log in (answers success), log out.
    std::function<bool()> isFacebookLoggedIn;
    // The run's services it calls (popups, the blocker, the analytics service's login state).
    RunServicesRef services;
    std::function<void(std::function<void(bool)>)> facebookLogin;
    std::function<void()> facebookLogout;

private:
    void ApplySFX();
    void ApplyBGM();
};
