/*
 * Lays out the league's popups in code, wires their buttons and fills them from the player's
 * current league. The popups reach the rest of the game mainly through the function objects of a
 * shared LeaguePopupContext, which Game fills. Build leaves most texts empty; they are set later,
 * in Start or PopupCreated. Closing drives the flow: the tier popup goes back to the ranking or on
 * to the invitation, and the invitation goes on to the profile popup or the level start. Two flags
 * on the shared LeagueInfo, isClickTierInfo and isNeetToShowTutorial, carry the reason for opening
 * from one popup to the next.
 */
#include "economy/league/popups/LeaguePopups.h"

#include <algorithm>
#include <utility>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/scenes/SceneController.h"
#include "economy/LifeSystem.h"
#include "economy/league/LeagueInfo.h"
#include "economy/league/LeagueSystem.h"
#include "economy/live/ContentsData.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AnalyticsService.h"

using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.20f, 0.16f, 0.14f, 1};
const engine::Color kGreen{0.38f, 0.75f, 0.36f, 1};
const engine::Color kBlue{0.35f, 0.55f, 0.95f, 1};

std::string Text(const char* key) {
    return LocalizationText::GetText(key);
}

// An unset reference is skipped, so callers need not test each part first. They write ::SetText
// because PopupLeagueHelp has a member of the same name, which would hide this function inside
// that class.
void SetText(VexaFramework::PartRef<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get())
        t->set_text(value);
}

void SetShown(engine::GameObject* go, bool shown) {
    if (go)
        go->SetActive(shown);
}

// Adds the "X" button at the given place in the panel, makes it close the popup and enters it in
// the popup's button list.
engine::Button* CloseButton(DefaultPopup* popup, engine::GameObject& panel, engine::Vector2 at) {
    engine::Button* close =
        BuildLabelButton(panel, "CloseButton", "X", at, {90, 90}, {0.85f, 0.3f, 0.3f, 1}, "ui_box_close");
    close->onClick.AddListener(popup, [popup] { popup->Close(); });
    popup->buttons.emplace_back(close);
    return close;
}

}  // namespace

// Each function looks its singleton up when it is called and holds no pointer between calls. A
// context can therefore be made before those objects exist, and a missing one gives null, false or
// no action in the functions that test for it.
std::shared_ptr<LeaguePopupContext> LeaguePopupContext::Game() {
    auto c = std::make_shared<LeaguePopupContext>();
    c->league = []() -> LeagueInfo* {
        ContentsData* live = ContentsData::Instance();
        return live ? live->LeagueInfo() : nullptr;
    };
    c->isLeagueOnGoing = [] {
        ContentsData* live = ContentsData::Instance();
        return live && live->IsLeagueOnGoing();
    };
    c->showPopup = [](const std::string& slot) {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ShowPopup(slot, true, false, false, nullptr, true);
    };
    c->canStartGame = [] {
        LifeSystem* lives = LifeSystem::Instance();
        return lives && lives->IsAbleToStartGame();
    };
    // The level start goes through a callback registered in the league system's lobby calls.
    // Without the system or the callback, the call does nothing.
    c->showLevelStartPopup = [] {
        if (LeagueSystem* league = LeagueSystem::Instance())
            if (league->lobbyCalls().showLevelStartPopup)
                league->lobbyCalls().showLevelStartPopup();
    };
    c->playerName = [] { return DataManager::MyInfo().user_name; };
    c->playerPic = [] { return DataManager::MyInfo().user_pic; };
    c->playerId = [] { return DataManager::GetTVUID(); };
    c->isFacebookLoggedIn = [] {
        AnalyticsService* analytics = AnalyticsService::Instance();
        return analytics && analytics->socialLoggedIn && analytics->socialLoggedIn();
    };
    // The completion is moved into the request, so the caller learns the outcome only through it;
    // nothing is returned here.
    c->saveProfile = [](const std::string& name, int32_t pic, std::function<void(bool)> done) {
        VexaFramework::Network::NetworkMessageFunctions::Net_UserProfile(std::move(done), name, pic);
    };
    c->showBlocker = [] {
        if (UILoadingBlocker* blocker = UILoadingBlocker::Instance())
            blocker->ShowLoadingBlocker(false);
    };
    c->closeBlocker = [] {
        if (UILoadingBlocker::HasInstance())
            UILoadingBlocker::Instance()->CloseLoadingBlocker();
    };
    return c;
}

// --- help block

PopupLeagueHelp* PopupLeagueHelp::Build(engine::GameObject& parent) {
    engine::Image* back =
        BuildImage(parent, "HelpObject", "ui_popup_panel", {0, 0}, {900, 520}, {1, 1, 1, 1});
    engine::GameObject& panel = *back->gameObject();
    auto* help = panel.AddComponent<PopupLeagueHelp>();
    help->titleText = BuildText(panel, "titleText", "", {0, 200}, {820, 60}, 40, kInk);
    help->descText1 = BuildText(panel, "descText1", "", {0, 120}, {820, 60}, 30, kInk);
    help->descText2 = BuildText(panel, "descText2", "", {0, 30}, {820, 100}, 28, kInk);
    help->descText3 = BuildText(panel, "descText3", "", {0, -80}, {820, 100}, 28, kInk);
    engine::Button* skip =
        BuildLabelButton(panel, "HelpButton", "", {0, -200}, {300, 90}, kBlue, "ui_box_label");
    // The label is looked up by its child name. If it is not found, the reference stays null and
    // SetText leaves it alone.
    help->buttonText =
        skip->gameObject()->transform().Find("Label")
            ? skip->gameObject()->transform().Find("Label")->gameObject()->GetComponent<engine::Text>()
            : nullptr;
    skip->onClick.AddListener(help, [help] { help->CloseHelp(); });
    // The texts were built empty, so they are filled here; PopupLeagueInfo::Start fills them again
    // each time it runs.
    help->SetText();
    return help;
}

void PopupLeagueHelp::SetText() {
    ::SetText(titleText, Text("League_Help_Title"));
    ::SetText(descText1, Text("League_Help_Title_sub"));
    ::SetText(descText2, Text("League_Help_Description_1"));
    ::SetText(descText3, Text("League_Help_Description_2"));
    ::SetText(buttonText, Text("Ingame_finale_Skip"));
}

// Only hides the panel. It stays built, so OpenHelp can show it again without a new Build.
void PopupLeagueHelp::CloseHelp() {
    gameObject()->SetActive(false);
}

void PopupLeagueHelp::OpenHelp() {
    gameObject()->SetActive(true);
}

// --- tier popup

PopupLeagueTierInfo* PopupLeagueTierInfo::Build(engine::GameObject& root,
                                                std::shared_ptr<LeaguePopupContext> context) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = "", .message = "", .buttons = {}, .panelSize = {1200, 640}});
    auto* popup = root.AddComponent<PopupLeagueTierInfo>();
    popup->_context = std::move(context);
    // The popup starts below the visible screen.
    popup->startPos = {0, BelowScreenY(), 0};
    popup->titleText = frame.title;
    popup->descText = frame.message;
    if (frame.message)
        engine::RectTransform::Ensure(frame.message->gameObject())->set_anchoredPosition({0, 170});
    engine::GameObject& panel = *frame.panel;
    for (int32_t t = 0; t < kTiers; ++t) {
        // Six columns 190 units apart, centred on the panel: tier index 0 is at -475, index 5 at
        // -475 + 950 = 475.
        const float x = -475.f + 190.f * static_cast<float>(t);
        engine::Image* image =
            BuildImage(panel, "Tier" + std::to_string(t + 1), "league_tier_" + std::to_string(t + 1),
                       {x, -20}, {150, 150}, {1, 1, 1, 1});
        popup->tierImage[t] = image;
        // The animator sits on the tier picture itself, so a trigger sent to tierAin[t] moves that
        // tier alone. The lock is a child of the same picture.
        popup->tierAin[t] = image->gameObject()->AddComponent<engine::Animator>();
        popup->tierText[t] =
            BuildText(panel, "Tier" + std::to_string(t + 1) + "Text", "", {x, -125}, {180, 40}, 26, kInk);
        engine::Image* lock =
            BuildImage(*image->gameObject(), "Lock", "ui_icon_lock", {0, 0}, {70, 80}, {1, 1, 1, 1});
        lock->raycastTarget = false;
        popup->lockObject[t] = lock->gameObject();
    }
    engine::Button* ok = BuildLabelButton(panel, "OkButton", Text("Common_Button_Continue"), {0, -240},
                                          {360, 110}, kGreen, "ui_box_label");
    ok->onClick.AddListener(popup, [popup] { popup->Close(); });
    popup->buttons.emplace_back(ok);
    CloseButton(popup, panel, {550, 270});
    return popup;
}

// Maps a move to its title and description keys. Anything other than -1 or 1 gets the "stay" pair.
std::pair<std::string, std::string> PopupLeagueTierInfo::ResultKeys(int32_t result) {
    if (result == -1)
        return {"League_Result_TierDown_Title", "League_Result_TierDown_Description"};
    if (result == 1)
        return {"League_Result_TierUp_Title", "League_Result_TierUp_Description"};
    return {"League_Result_TierStay_Title", "League_Result_TierStay_Description"};
}

// Here n is the tier held before the move, counted from 0. From tier 2, a fall lights tier 1 and
// puts out tier 2, while a rise plays "Up" on tier 3. At the ends this can name a tier that does
// not exist, such as -1 or 6, which PlayTriggers skips.
std::vector<std::pair<int32_t, std::string>> PopupLeagueTierInfo::ResultTriggers(int32_t n, int32_t result) {
    if (result == -1)
        return {{n - 1, "LeagueTier_On"}, {n, "LeagueTier_Off"}};
    if (result == 1)
        return {{n + 1, "LeagueTier_Up"}};
    return {{n, "LeagueTier_IdleB"}};
}

// Here n is the tier after the move, unlike in ResultTriggers. With n = 1 and a fall, tier 1 is
// lit and tier 2, the one just left, is put out; a rise plays "Up" on n itself. Swapping the two
// functions would animate the wrong neighbour.
std::vector<std::pair<int32_t, std::string>> PopupLeagueTierInfo::RankingTriggers(int32_t n,
                                                                                  int32_t leagueFX) {
    if (leagueFX == 1)
        return {{n, "LeagueTier_Up"}};
    if (leagueFX == -1)
        return {{n, "LeagueTier_On"}, {n + 1, "LeagueTier_Off"}};
    return {{n, "LeagueTier_IdleB"}};
}

// Chooses between two uses of the same popup. With isClickTierInfo set it explains the tiers to a
// player coming from the ranking; otherwise it announces a league result. The flag is only read
// here, because OnPopupClosed needs it again and clears it there.
void PopupLeagueTierInfo::Start() {
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    std::vector<std::pair<int32_t, std::string>> triggers;
    if (league && league->isClickTierInfo) {
        nowLeagueType = league->myLeagueType;
        ::SetText(titleText, Text("League_Tier_Info_Title"));
        ::SetText(descText, Text("League_Tier_Info_Description"));
        triggers = RankingTriggers(nowLeagueType, engine::Preferences::Shared().GetInt("leagueFX", 0));
    } else {
        // Without a league or reward data, the popup falls back to tier 0 and a stay.
        nowLeagueType = league ? league->myLeagueType : 0;
        result = league && league->leagueRewardData ? league->leagueRewardData->result_raise : 0;
        // A move is 1, -1 or a stay; no other value reaches the texts.
        if (result != 1 && result != -1)
            result = 0;
        const auto [title, desc] = ResultKeys(result);
        ::SetText(titleText, LocalizationText::GetText(title));
        ::SetText(descText, LocalizationText::GetText(desc));
        triggers = ResultTriggers(nowLeagueType, result);
    }
    const int32_t maxGrade = league ? league->GetLeagueMaxGrade() : 4;
    for (int32_t t = 0; t < kTiers; ++t) {
        ::SetText(tierText[t], Text(("League_Name_Tier" + std::to_string(t + 1)).c_str()));
        // The grade counts from 1 and t from 0, hence the + 1. With a highest grade of 4, indexes
        // 0 to 3 are open, while 4 and 5 show the lock and are greyed.
        const bool closed = t + 1 > maxGrade;
        SetShown(lockObject[t].Get(), closed);
        if (engine::Image* image = tierImage[t].Get())
            image->color = closed ? engine::Color{0.5f, 0.5f, 0.5f, 1} : engine::Color::white();
    }
    // The list is moved into a by-value parameter, so the coroutine owns it. A reference to this
    // local would dangle once Start returns, as the coroutine reads it after a wait.
    StartCoroutine(PlayTriggers(std::move(triggers)));
}

engine::Routine PopupLeagueTierInfo::PlayTriggers(std::vector<std::pair<int32_t, std::string>> triggers) {
    co_await engine::WaitForSeconds(0.1f);
    for (const auto& [tier, trigger] : triggers) {
        // Guards the array access below, since the trigger lists may name a tier just past either
        // end.
        if (tier < 0 || tier >= kTiers)
            continue;
        if (engine::Animator* animator = tierAin[tier].Get())
            animator->SetTrigger(trigger);
    }
}

void PopupLeagueTierInfo::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    if (league && league->isClickTierInfo) {
        // Cleared before the ranking is shown, so that the next opening of this popup is taken as
        // a result unless the flag is set anew.
        league->isClickTierInfo = false;
        _context->showPopup("PopUpLeagueRank");
        return;
    }
    // After a result, the player is led on to the invitation only while a league is running.
    // SetLeagueJoin is called before that popup is requested.
    if (league && _context->isLeagueOnGoing && _context->isLeagueOnGoing()) {
        league->SetLeagueJoin();
        _context->showPopup(PopupLeagueInfo::NAME);
    }
}

// --- invitation

PopupLeagueInfo* PopupLeagueInfo::Build(engine::GameObject& root,
                                        std::shared_ptr<LeaguePopupContext> context) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = "", .message = "", .buttons = {}, .panelSize = {980, 620}});
    auto* popup = root.AddComponent<PopupLeagueInfo>();
    popup->_context = std::move(context);
    popup->startPos = {0, BelowScreenY(), 0};
    popup->titleText = frame.title;
    popup->descText = frame.message;
    engine::GameObject& panel = *frame.panel;
    // The description under the title, the league's picture and its time left below it.
    if (frame.message)
        engine::RectTransform::Ensure(frame.message->gameObject())->set_anchoredPosition({0, 130});
    BuildImage(panel, "LeagueIcon", "league_tier_1", {0, 0}, {120, 120}, {1, 1, 1, 1})->raycastTarget = false;
    popup->timeText = BuildText(panel, "timeText", "", {0, -95}, {600, 50}, 34, kInk);
    engine::Button* go =
        BuildLabelButton(panel, "ContinueButton", "", {0, -210}, {380, 110}, kGreen, "ui_box_label");
    // A button without a "Label" child leaves buttonText unset, and the later SetText call then
    // does nothing.
    if (engine::Transform* label = go->gameObject()->transform().Find("Label"))
        popup->buttonText = label->gameObject()->GetComponent<engine::Text>();
    go->onClick.AddListener(popup, [popup] { popup->ClickContinue(); });
    engine::Button* info =
        BuildLabelButton(panel, "InfoButton", "?", {-420, 240}, {80, 80}, kBlue, "ui_box_round");
    info->onClick.AddListener(popup, [popup] { popup->ClickLeagueInfoButton(); });
    for (engine::Button* b : {go, info}) popup->buttons.emplace_back(b);
    CloseButton(popup, panel, {440, 260});
    popup->HelpObject = PopupLeagueHelp::Build(panel);
    return popup;
}

// Fills the texts, starts the countdown and puts the popup in its first state: help hidden and no
// level start asked for.
void PopupLeagueInfo::Start() {
    ::SetText(titleText, Text("League_Info_Title"));
    ::SetText(descText, Text("League_Info_Description"));
    ::SetText(buttonText, Text("Common_Button_Continue"));
    StartCoroutine(CoTimer());
    if (PopupLeagueHelp* help = HelpObject.Get()) {
        help->CloseHelp();
        help->SetText();
    }
    isShowLevelStartPopup = false;
}

// Rewrites the remaining time once a second until it runs out. The league is fetched again on each
// pass and the seconds are read from it rather than counted down here, so uneven waits do not add
// up to an error.
engine::Routine PopupLeagueInfo::CoTimer() {
    while (true) {
        LeagueInfo* league = _context->league ? _context->league() : nullptr;
        const int32_t s = league ? league->GetLeagueRemainSeconds() : 0;
        // No league counts as 0 seconds, so it shows the time-over text and ends the loop as well.
        if (s <= 0) {
            ::SetText(timeText, Text("League_Icon_Timeover"));
            co_return;
        }
        ::SetText(timeText, VexaFramework::GlobalFunctions::GetTimeString(s));
        // Waits in real time, so a changed game time scale does not slow the countdown.
        co_await engine::WaitForSecondsRealtime(1.f);
    }
}

// Sends the player to the profile popup only if there is a league, the name is empty, the profile
// tutorial is still due and no social login is active. In every other case it asks for the level
// start. Both ways close this popup.
void PopupLeagueInfo::ClickContinue() {
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    const bool noName = _context->playerName ? _context->playerName().empty() : false;
    const bool loggedIn = _context->isFacebookLoggedIn && _context->isFacebookLoggedIn();
    if (league && noName && league->GetIsShowProfileTutorial() && !loggedIn) {
        // Set before the profile popup is requested, because
        // PopupLeagueProfile::PlayPopupInAnimation reads it to decide whether to show the tutorial
        // bubble.
        league->isNeetToShowTutorial = true;
        _context->showPopup(PopupLeagueProfile::NAME);
    } else {
        // Only noted here; OnPopupClosed opens the level start once this popup is gone. Closing
        // with the "X" leaves the flag false, so nothing follows.
        isShowLevelStartPopup = true;
    }
    Close();
}

void PopupLeagueInfo::ClickLeagueInfoButton() {
    if (PopupLeagueHelp* help = HelpObject.Get())
        help->OpenHelp();
}

void PopupLeagueInfo::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    // The ability to start a game is checked at closing time. If it is refused, the popup closes
    // and no level start appears.
    if (isShowLevelStartPopup && _context->canStartGame && _context->canStartGame() &&
        _context->showLevelStartPopup)
        _context->showLevelStartPopup();
}

// --- profile

PopupLeagueProfile* PopupLeagueProfile::Build(engine::GameObject& root,
                                              std::shared_ptr<LeaguePopupContext> context) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = "", .message = "", .buttons = {}, .panelSize = {1000, 680}});
    auto* popup = root.AddComponent<PopupLeagueProfile>();
    popup->_context = std::move(context);
    popup->titleText = frame.title;
    engine::GameObject& panel = *frame.panel;
    BuildImage(panel, "NameField", "ui_topbar_pill", {0, 170}, {620, 80}, {1, 1, 1, 1});
    popup->nameText = BuildText(panel, "nameInputField", "", {0, 170}, {600, 70}, 34, kInk);
    for (int32_t i = 0; i < kPictures; ++i) {
        // Two rows of five pictures, 180 units apart. Index 7 gives column 2, so x = -360 + 360 =
        // 0, and falls in the lower row at y = -110.
        const float x = -360.f + 180.f * static_cast<float>(i % 5);
        const float y = i < 5 ? 40.f : -110.f;
        engine::Button* picture =
            BuildLabelButton(panel, "Pic" + std::to_string(i + 1), "", {x, y}, {130, 130}, {1, 1, 1, 1},
                             "profile_pic" + std::to_string(i + 1));
        engine::Image* mark = BuildImage(*picture->gameObject(), "Select", "ui_select_frame", {0, 0},
                                         {150, 150}, {0.98f, 0.7f, 0.2f, 0.45f});
        // The mark covers the whole picture (150 against 130 units), so it is taken out of hit
        // testing and the picture button below keeps its clicks.
        mark->raycastTarget = false;
        popup->SelectObject[i] = mark->gameObject();
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        picture->onClick.AddListener(popup, [popup, i] { popup->ClickPic(i); });
        popup->buttons.emplace_back(picture);
    }
    engine::Button* fb = BuildLabelButton(panel, "FacebookButton", "", {-230, -250}, {380, 100},
                                          {0.25f, 0.4f, 0.75f, 1}, "ui_box_label");
    if (engine::Transform* label = fb->gameObject()->transform().Find("Label"))
        popup->facebookText = label->gameObject()->GetComponent<engine::Text>();
    fb->onClick.AddListener(popup, [popup] { popup->ClickFBLogin(); });
    engine::Button* save =
        BuildLabelButton(panel, "SaveButton", "", {230, -250}, {380, 100}, kGreen, "ui_box_label");
    if (engine::Transform* label = save->gameObject()->transform().Find("Label"))
        popup->buttonText = label->gameObject()->GetComponent<engine::Text>();
    save->onClick.AddListener(popup, [popup] { popup->SaveProfile(); });
    popup->SaveButton = save;
    for (engine::Button* b : {fb, save}) popup->buttons.emplace_back(b);
    CloseButton(popup, panel, {450, 290});
    engine::Button* bubble =
        BuildLabelButton(panel, "Tutorial", "", {0, 270}, {600, 90}, {1, 0.97f, 0.8f, 1}, "ui_box_label");
    if (engine::Transform* label = bubble->gameObject()->transform().Find("Label"))
        popup->TutorialText = label->gameObject()->GetComponent<engine::Text>();
    bubble->onClick.AddListener(popup, [popup] { popup->ClickTuto(); });
    popup->Tutorial = bubble->gameObject();
    // The bubble stays hidden until PlayPopupInAnimation finds that the tutorial is due.
    bubble->gameObject()->SetActive(false);
    return popup;
}

void PopupLeagueProfile::PopupCreated() {
    DefaultPopup::PopupCreated();
    ::SetText(titleText, Text("Profile_Title"));
    ::SetText(facebookText, Text("Titlescreen_button_fbconnect_3"));
    ::SetText(buttonText, Text("Common_Button_Continue"));
    CheckSelectImage();
}

// Returns an index from 0 to 9 for any input, so the result can index SelectObject directly. A
// picture of 12 is clamped to 9. For -1, an id ending in 7 gives index 6, and one ending in 0
// gives index 9.
int32_t PopupLeagueProfile::SelectedMark(int32_t userPic, const std::string& playerId) {
    if (userPic >= 0)
        return std::min(userPic, kPictures - 1);
    if (userPic == -1 && !playerId.empty()) {
        const char last = playerId.back();
        if (last == '0')
            return kPictures - 1;
        if (last >= '1' && last <= '9')
            return last - '1';
    }
    // Any other value (a negative number, an id without a final digit): the first picture.
    return 0;
}

// Takes the player's record into the popup: one mark is shown, and name and pic get the values
// SaveProfile will send. An empty recorded name leaves both the field and name as they were.
void PopupLeagueProfile::CheckSelectImage() {
    for (auto& mark : SelectObject) SetShown(mark.Get(), false);
    const int32_t p = _context->playerPic ? _context->playerPic() : -1;
    const int32_t shown = SelectedMark(p, _context->playerId ? _context->playerId() : "");
    SetShown(SelectObject[shown].Get(), true);
    const std::string current = _context->playerName ? _context->playerName() : "";
    if (!current.empty()) {
        ::SetText(nameText, current);
        name = current;
    }
    // Keeps the recorded value, not the index of the mark shown. A player on the default picture
    // who picks nothing thus saves -1 again, not the picture derived from the id.
    pic = p;
}

// Replaces the base animation without calling it, so this method has to place the popup and enable
// its colliders itself.
void PopupLeagueProfile::PlayPopupInAnimation() {
    SetShown(Tutorial.Get(), false);
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    if (league && league->GetIsShowProfileTutorial() && league->isNeetToShowTutorial) {
        // Clearing the request and marking the tutorial as shown happen together, so the bubble
        // does not come back at the next opening.
        league->isNeetToShowTutorial = false;
        league->SetIsShowProfileTutorial();
        SetShown(Tutorial.Get(), true);
        ::SetText(TutorialText, Text("Profile_Tutorial_1"));
    }
    // Shown at its place, without the slide.
    transform()->set_localPosition({0, 0, 0});
    EnableColliders();
}

// Keeps the typed name for SaveProfile and hides the bubble as soon as the player starts typing.
void PopupLeagueProfile::InputValueChange(const std::string& text) {
    name = text;
    ::SetText(nameText, text);
    SetShown(Tutorial.Get(), false);
}

void PopupLeagueProfile::InputValueEnd(const std::string& text) {
    name = text;
    ::SetText(nameText, text);
}

// Moves the mark and stores the choice locally; nothing is sent until SaveProfile. An index
// outside 0 to 9 leaves the current choice in place.
void PopupLeagueProfile::ClickPic(int32_t index) {
    if (index < 0 || index >= kPictures)
        return;
    for (auto& mark : SelectObject) SetShown(mark.Get(), false);
    SetShown(SelectObject[index].Get(), true);
    pic = index;
}

void PopupLeagueProfile::ClickTuto() {
    SetShown(Tutorial.Get(), false);
}

// Does nothing when the context has no login function. Otherwise the blocker goes up before the
// login starts and comes down when it completes, whether or not it succeeded.
void PopupLeagueProfile::ClickFBLogin() {
    if (!_context->facebookLogin)
        return;
    if (_context->showBlocker)
        _context->showBlocker();
    // The completion holds the shared context and not this popup, so it can still take the blocker
    // down if the popup has been destroyed meanwhile.
    auto context = _context;
    _context->facebookLogin([context](bool loggedIn) {
        if (context->closeBlocker)
            context->closeBlocker();
        if (loggedIn)
            VexaFramework::SceneController::ResetAndRestartGame();
    });
}

// Sends name and pic, and closes the popup when the answer arrives. _saving turns further clicks
// away while a request is under way, so one save sends one message.
void PopupLeagueProfile::SaveProfile() {
    if (_saving || !_context->saveProfile)
        return;
    _saving = true;
    // The answer may come after the popup is gone. The weak reference then gives null, and the
    // completion ends without touching it or showing an error.
    engine::WeakRef<PopupLeagueProfile> self(this);
    _context->saveProfile(name, pic, [self](bool ok) {
        PopupLeagueProfile* popup = self.Get();
        if (!popup)
            return;
        popup->_saving = false;
        // The popup closes on failure too, and the network error is shown after it.
        popup->Close();
        if (!ok)
            PopUpHelper::PopUpNetworkError();
    });
}
