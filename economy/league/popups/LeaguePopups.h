#pragma once
// The league's smaller popups: the tier popup (the six tiers with the player's move after a
// result, or explained from the ranking), the join invitation with the time left, the profile
// popup (a name and one of the built-in pictures), and the help block those popups hold. Each is
// made with a context of what it uses of the game, handed in by its template.
//
//   auto context = LeaguePopupContext::Game();
//   PopupLeagueInfo::Build(root, context);
//
// Library slots "PopUpLeagueTier", "PopUpLeagueInfo", "PopUpProfile" and "PopUpLeagueHelp".
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/util/PartRef.h"

class LeagueInfo;

struct LeaguePopupContext {
    // The current league (ContentsData's), or null.
    std::function<LeagueInfo*()> league;
    std::function<bool()> isLeagueOnGoing;
    // Shows a popup slot queued behind the showing popup, with the dark background.
    std::function<void(const std::string& slot)> showPopup;
    // A level can be started now (lives or unlimited life) and the level-start popup.
    std::function<bool()> canStartGame;
    std::function<void()> showLevelStartPopup;
    // The player's record: name ("" when none), picture (-1 for the default) and server id.
    std::function<std::string()> playerName;
    std::function<int32_t()> playerPic;
    std::function<std::string()> playerId;
    std::function<bool()> isFacebookLoggedIn;
    // The social login; its completion gets whether the player is logged in (and the game restarts).
    std::function<void(std::function<void(bool)>)> facebookLogin;
    // The profile message; its completion gets whether the server took the profile.
    std::function<void(const std::string& name, int32_t pic, std::function<void(bool)>)> saveProfile;
    std::function<void()> showBlocker;
    std::function<void()> closeBlocker;

    static std::shared_ptr<LeaguePopupContext> Game();
};

// The help panel inside the ranking, result and invitation popups (and a popup of its own).
class PopupLeagueHelp : public engine::Component {
public:
    static PopupLeagueHelp* Build(engine::GameObject& parent);
    void SetText();
    void CloseHelp();
    void OpenHelp();

    VexaFramework::PartRef<engine::Text> titleText, descText1, descText2, descText3, buttonText;
};

class PopupLeagueTierInfo : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpLeagueTier";
    static constexpr int32_t kTiers = 6;
    static PopupLeagueTierInfo* Build(engine::GameObject& root, std::shared_ptr<LeaguePopupContext> context);

    void Start() override;
    void OnPopupClosed() override;

    // The triggers the move plays, as (tier, trigger) in order; tiers outside 0..5 are skipped.
    static std::vector<std::pair<int32_t, std::string>> ResultTriggers(int32_t oldTier, int32_t result);
    static std::vector<std::pair<int32_t, std::string>> RankingTriggers(int32_t tier, int32_t leagueFX);
    // The title and description keys of a result move.
    static std::pair<std::string, std::string> ResultKeys(int32_t result);

    VexaFramework::PartRef<engine::Text> titleText, descText;
    std::array<VexaFramework::PartRef<engine::Text>, kTiers> tierText;
    std::array<VexaFramework::PartRef<engine::Animator>, kTiers> tierAin;
    std::array<VexaFramework::PartRef<engine::Image>, kTiers> tierImage;
    std::array<VexaFramework::PartRef<engine::GameObject>, kTiers> lockObject;
    int32_t nowLeagueType = 0;
    int32_t result = 0;

private:
    engine::Routine PlayTriggers(std::vector<std::pair<int32_t, std::string>> triggers);
    std::shared_ptr<LeaguePopupContext> _context;
};

class PopupLeagueInfo : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpLeagueInfo";
    static PopupLeagueInfo* Build(engine::GameObject& root, std::shared_ptr<LeaguePopupContext> context);

    void Start() override;
    void OnPopupClosed() override;
    void ClickContinue();
    void ClickLeagueInfoButton();

    VexaFramework::PartRef<engine::Text> titleText, descText, buttonText, timeText;
    VexaFramework::PartRef<PopupLeagueHelp> HelpObject;
    bool isShowLevelStartPopup = false;

private:
    engine::Routine CoTimer();
    std::shared_ptr<LeaguePopupContext> _context;
};

class PopupLeagueProfile : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpProfile";
    static constexpr int32_t kPictures = 10;
    static PopupLeagueProfile* Build(engine::GameObject& root, std::shared_ptr<LeaguePopupContext> context);

    void PopupCreated() override;
    void PlayPopupInAnimation() override;
    // The mark of the player's picture: `user_pic` clamped to the pictures there are, or for the
    // default (-1) the last digit of the player's id (0 gives the tenth).
    static int32_t SelectedMark(int32_t userPic, const std::string& playerId);
    void CheckSelectImage();
    // The name as typed; it is the player's own and is never written to the log.
    void InputValueChange(const std::string& text);
    void InputValueEnd(const std::string& text);
    void ClickPic(int32_t index);
    void ClickTuto();
    void ClickFBLogin();
    void SaveProfile();

    VexaFramework::PartRef<engine::Text> titleText, facebookText, buttonText, nameText;
    std::array<VexaFramework::PartRef<engine::GameObject>, kPictures> SelectObject;
    VexaFramework::PartRef<engine::GameObject> Tutorial;
    VexaFramework::PartRef<engine::Text> TutorialText;
    VexaFramework::PartRef<engine::Button> SaveButton;
    int32_t pic = -1;
    std::string name;

private:
    std::shared_ptr<LeaguePopupContext> _context;
    bool _saving = false;
};
