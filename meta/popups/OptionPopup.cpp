/*
 * Builds the option popup and drives its sound switches, social login, profile and exit buttons.
 * Show registers the template and opens the popup; the entrance then reads the stored options and
 * applies them before the base animation runs. A press on a switch flips the state, applies it to
 * the audio, stores it and reports the running count of changes. Login and logout go through
 * function members filled in by the builder, and both end in a restart of the game, the login only
 * when it succeeds.
 */
#include "meta/popups/OptionPopup.h"

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "data/scenes/SceneController.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/io/TextFormat.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "services/AnalyticsService.h"
#include "services/AppEventManager.h"
#include "services/outside/PopUpNotificationList.h"
#include "services/outside/SendMailToCS.h"
#include "services/social/FacebookLogin.h"

using namespace VexaFramework::Popup;

namespace {

// A switch: its on and its off look at the same place; exactly one shows.
void BuildSwitch(engine::GameObject& panel, OptionPopup* popup, const std::string& label, float y,
                 VexaFramework::PartRef<engine::GameObject>& on,
                 VexaFramework::PartRef<engine::GameObject>& off, void (OptionPopup::*press)()) {
    // The label is part of the object names and of the text key: "SFX" gives "SFXLabel",
    // "btnSFXOn" and the key "UI_Option_SFX". A new switch needs a text under such a key.
    BuildText(panel, label + "Label", LocalizationText::GetText("UI_Option_" + label), {-220, y}, {360, 80},
              46, {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
    engine::Button* onButton =
        BuildLabelButton(panel, "btn" + label + "On", LocalizationText::GetText("UI_Option_On"), {200, y},
                         {220, 90}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    engine::Button* offButton =
        BuildLabelButton(panel, "btn" + label + "Off", LocalizationText::GetText("UI_Option_Off"), {200, y},
                         {220, 90}, {0.6f, 0.6f, 0.6f, 1}, "ui_box_label");
    // on and off refer to the popup's own fields, so these assignments are what lets ApplySFX and
    // ApplyBGM show the right one of the pair.
    on = onButton->gameObject();
    off = offButton->gameObject();
    // Both looks call the same toggle. It flips the stored state rather than setting one, so it
    // does not matter which of the two was pressed.
    for (engine::Button* b : {onButton, offButton}) {
        popup->buttons.emplace_back(b);
        b->onClick.AddListener(popup, [popup, press] { (popup->*press)(); });
    }
}

void BuildOptionPopup(engine::GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = LocalizationText::GetText("UI_Option_Title"),
                                              .message = "",
                                              .buttons = {},
                                              .panelSize = {980, 760}});
    auto* popup = root.AddComponent<OptionPopup>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    BuildSwitch(panel, popup, "SFX", 190, popup->btnSFXOn, popup->btnSFXOff, &OptionPopup::OnToggleSFX);
    BuildSwitch(panel, popup, "BGM", 80, popup->btnBGMOn, popup->btnBGMOff, &OptionPopup::OnToggleBGM);
    // The login and logout buttons lie over each other at the left of the panel. They rely on
    // CheckFBAndSetButtons to leave just one of them showing.
    engine::Button* fb =
        BuildLabelButton(panel, "FBLoginButton", LocalizationText::GetText("UI_Title_FacebookLogin"),
                         {-205, -60}, {460, 100}, {0.26f, 0.4f, 0.7f, 1}, "ui_box_label");
    engine::Button* fbOut =
        BuildLabelButton(panel, "FBDisconnectButton", LocalizationText::GetText("UI_Option_FacebookLogout"),
                         {-200, -60}, {400, 100}, {0.45f, 0.5f, 0.6f, 1}, "ui_box_label");
    engine::Button* apple = BuildLabelButton(panel, "AppleLoginButton", "Apple", {-200, -60}, {400, 100},
                                             {0.1f, 0.1f, 0.1f, 1}, "ui_box_label");
    engine::Button* appleOut = BuildLabelButton(panel, "AppleDisconnectButton", "Apple", {-200, -60},
                                                {400, 100}, {0.1f, 0.1f, 0.1f, 1}, "ui_box_label");
    engine::Button* profile =
        BuildLabelButton(panel, "ProfileButton", LocalizationText::GetText("UI_Option_Profile"), {230, -60},
                         {360, 100}, {0.98f, 0.7f, 0.2f, 1}, "ui_box_label");
    engine::Button* exit =
        BuildLabelButton(panel, "ExitButton", LocalizationText::GetText("UI_Popup_Exit_Title"), {230, -190},
                         {360, 100}, {0.85f, 0.3f, 0.3f, 1}, "ui_box_label");
    // The support desk's FAQ page and the device's notification list (stand-ins of the phone's).
    engine::Button* help = BuildLabelButton(panel, "HelpButton", "Help", {230, -305}, {360, 80},
                                            {0.45f, 0.7f, 0.45f, 1}, "ui_box_label");
    engine::Button* notices = BuildLabelButton(panel, "NotificationsButton", "Notifications", {-200, -318},
                                               {400, 58}, {0.6f, 0.6f, 0.7f, 1}, "ui_box_label");
    engine::Button* close = BuildLabelButton(panel, "CloseButton", "X", {430, 320}, {90, 90},
                                             {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    popup->tvuidText = BuildText(panel, "TvuidText", "", {-200, -190}, {420, 60}, 34, {0.2f, 0.16f, 0.14f, 1},
                                 engine::TextAnchor::MiddleLeft);
    popup->verText = BuildText(panel, "VersionText", "", {-200, -260}, {420, 60}, 34, {0.2f, 0.16f, 0.14f, 1},
                               engine::TextAnchor::MiddleLeft);
    popup->loginButtons.emplace_back(fb->gameObject());
    popup->fbDisonnectButton = fbOut->gameObject();
    popup->loginButtons_iOS.emplace_back(apple->gameObject());
    popup->appleDisconnectButton = appleOut->gameObject();
    popup->editButtonObj = profile->gameObject();
    for (engine::Button* b : {fb, fbOut, profile, exit, help, notices, close}) popup->buttons.emplace_back(b);
    help->onClick.AddListener(popup, [] {
        if (SendMailToCS* support = SendMailToCS::Instance())
            support->SendMail();
    });
    notices->onClick.AddListener(popup, [] { PopUpNotificationList::Open(); });
    fb->onClick.AddListener(popup, [popup] { popup->OnConnectFB(); });
    fbOut->onClick.AddListener(popup, [popup] { popup->OnDisconnectFB(); });
    profile->onClick.AddListener(popup, [popup] { popup->OnClickProfile(); });
    exit->onClick.AddListener(popup, [popup] { popup->OnGameExit(); });
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
    // The social login the buttons use.
    popup->isFacebookLoggedIn = [] {
        FacebookLogin* login = FacebookLogin::Instance();
        return login && login->IsLoggedIn();
    };
    // The callback must be called even without a login service, because OnConnectFB has put up a
    // blocker that the answer takes down.
    popup->facebookLogin = [](std::function<void(bool)> done) {
        if (FacebookLogin* login = FacebookLogin::Instance())
            login->FBLogin(std::move(done));
        else
            done(false);
    };
    popup->facebookLogout = [] {
        if (FacebookLogin* login = FacebookLogin::Instance())
            login->FBLogout();
    };
}

void SetShown(VexaFramework::PartRef<engine::GameObject>& go, bool visible) {
    if (engine::GameObject* g = go.Get())
        g->SetActive(visible);
}

}  // namespace

void OptionPopup::RegisterTemplate() {
    // The game's own popup replaces any stand-in registered under the name before it (the test
    // scenes register one at start-up for the back key).
    engine::World::RegisterTemplate(NAME, BuildOptionPopup);
}

// Registers on each call so that this template is the one in force when the popup is made. Gives
// nullptr when there is no popup library.
OptionPopup* OptionPopup::Show() {
    RegisterTemplate();
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library)
        return nullptr;
    return PopupManager::Instance()->ShowPopup<OptionPopup>(library->OptionPopup, true);
}

// The stored values go straight into the fields and through the Apply methods. Going through the
// Toggle methods would flip them and raise the change count just by opening the popup.
void OptionPopup::PlayPopupInAnimation() {
    CheckFBAndSetButtons();
    // The stored switches, shown and applied as they are: nothing is counted and each switch
    // touches only its own category.
    const LocalGameOption& stored = DataManager::LocalOption();
    _isSFXOn = stored.Option_SFX;
    _isBGMOn = stored.Option_BGM;
    ApplySFX();
    ApplyBGM();
    DefaultPopup::PlayPopupInAnimation();
    if (engine::Text* t = tvuidText.Get())
        t->set_text(DataManager::GetTVUID());
    if (engine::Text* t = verText.Get())
        t->set_text("v. " + DefineValues::VersionText());
}

// The popup's own check is used when set; otherwise the analytics service is asked, and if that
// has no answer either, the player counts as logged out. Both Apple buttons are hidden in either
// case.
void OptionPopup::CheckFBAndSetButtons() {
    bool loggedIn = false;
    if (isFacebookLoggedIn) {
        loggedIn = isFacebookLoggedIn();
    } else {
        const AnalyticsService& analytics = services->analytics();
        loggedIn = analytics.socialLoggedIn && analytics.socialLoggedIn();
    }
    for (auto& b : loginButtons) SetShown(b, !loggedIn);
    SetShown(fbDisonnectButton, loggedIn);
    for (auto& b : loginButtons_iOS) SetShown(b, false);
    SetShown(appleDisconnectButton, false);
}

void OptionPopup::ApplySFX() {
    SetShown(btnSFXOn, _isSFXOn);
    SetShown(btnSFXOff, !_isSFXOn);
    // Switching off only sets the category's volume to 0.
    engine::Audio::SetCategoryVolume(SFX, _isSFXOn ? 100 : 0);
}

void OptionPopup::ApplyBGM() {
    SetShown(btnBGMOn, _isBGMOn);
    SetShown(btnBGMOff, !_isBGMOn);
    engine::Audio::SetMusicEnabled(_isBGMOn);
    if (_isBGMOn) {
        engine::Audio::SetCategoryVolume(BGM, 100);
        // The popup applies the stored state at every opening, so without this check the track
        // would start over each time the player opened the options.
        if (!engine::Audio::IsMusicPlaying(DefineValues::BGM_Title))
            engine::Audio::PlayMusic(DefineValues::BGM_Title, 1.f, 0.f);
    } else {
        // Music off stops the music; the sound effects keep playing under their own switch.
        engine::Audio::StopMusic();
        engine::Audio::SetCategoryVolume(BGM, 0);
    }
}

// The field is flipped first, since ApplySFX reads it, and the same value is then written to the
// local options, where the next opening reads it.
void OptionPopup::ToggleSFX() {
    _isSFXOn = !_isSFXOn;
    DataManager::StatisticInfo().IncreaseSoundStateChangeCount();
    ApplySFX();
    DataManager::LocalOption().Option_SFX = _isSFXOn;
}

// Works like ToggleSFX and raises the same counter, so the reported number covers changes to both
// switches together.
void OptionPopup::ToggleBGM() {
    _isBGMOn = !_isBGMOn;
    DataManager::StatisticInfo().IncreaseSoundStateChangeCount();
    ApplyBGM();
    DataManager::LocalOption().Option_BGM = _isBGMOn;
}

// The event goes out after the toggle, so its number includes this press.
void OptionPopup::OnToggleSFX() {
    ToggleSFX();
    AppEventManager::AppEvent_SESSION_SOUND_CHECK("1. LOBBY",
                                                  DataManager::StatisticInfo().GetSoundStateChangeCount());
}

void OptionPopup::OnToggleBGM() {
    ToggleBGM();
    AppEventManager::AppEvent_SESSION_SOUND_CHECK("1. LOBBY",
                                                  DataManager::StatisticInfo().GetSoundStateChangeCount());
}

// Offline, the same tap opens the connection-lost popup in place of the profile.
void OptionPopup::OnClickProfile() {
    PopupLibrary* library = services->library();
    if (!library)
        return;
    const std::string& slot =
        VexaFramework::GlobalFunctions::IsOffline() ? library->PopUpConnectionLost : library->PopUpProfile;
    services->popups().ShowPopup(slot, false);
}

// A userPic of -1 means none is chosen, and the last character of the id picks one: an id ending
// in 7 gives "profile_pic7", one ending in 0 or an empty id gives "profile_pic10". Chosen pictures
// count from 0 while the names count from 1, so 0 gives "profile_pic1".
std::string OptionPopup::ProfilePictureName(int32_t userPic, const std::string& tvUid) {
    if (userPic == -1) {
        const char last = tvUid.empty() ? '0' : tvUid.back();
        return last == '0' ? "profile_pic10" : std::string("profile_pic") + last;
    }
    return "profile_pic" + std::to_string(userPic + 1);
}

// A logged-in player gets no edit button, and the picture is left untouched. Unlike
// CheckFBAndSetButtons, an unset check here simply means logged out.
void OptionPopup::SetProfile() {
    const bool loggedIn = isFacebookLoggedIn && isFacebookLoggedIn();
    if (loggedIn) {
        SetShown(editButtonObj, false);
        return;
    }
    SetShown(editButtonObj, true);
    if (engine::Image* image = profileImages.Get())
        image->sprite = ProfilePictureName(DataManager::MyInfo().GetMyPic(), DataManager::GetTVUID());
}

void OptionPopup::OnGameExit() {
    if (engine::World* world = gameObject()->world())
        world->RequestQuit();
}

// Blocks the screen before the login starts, so nothing else can be pressed while the answer is
// awaited. Success restarts the game; failure only takes the blocker away.
void OptionPopup::OnConnectFB() {
    services->blocker().ShowLoadingBlocker(false);
    // The login's answer may come after the popup: it reaches the run's blocker.
    auto done = [run = &RunServices::OfRun()](bool ok) {
        if (UILoadingBlocker* blocker = run->existingBlocker())
            blocker->CloseLoadingBlocker();
        if (ok)
            VexaFramework::SceneController::ResetAndRestartGame();
    };
    // Without a login function the answer is given at once as a failure, so the blocker does not
    // stay up.
    if (facebookLogin)
        facebookLogin(done);
    else
        done(false);
}

// The restart follows in any case, even when no logout function is set, and it does not wait for
// an answer from the logout.
void OptionPopup::OnDisconnectFB() {
    if (facebookLogout)
        facebookLogout();
    VexaFramework::SceneController::ResetAndRestartGame();
}
