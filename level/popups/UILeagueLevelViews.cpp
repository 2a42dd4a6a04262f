/*
 * Fills the two league views of a level: a banner animated at the level's start and a character
 * with a points figure for the fail popup. Both are built hidden, and each asks OngoingLeague at
 * the moment of showing, so a league that ended in the meantime shows nothing.
 */
#include "level/popups/UILeagueLevelViews.h"

#include "data/bundles/LocalizationText.h"
#include "economy/league/LeagueInfo.h"
#include "economy/live/ContentsData.h"
#include "engine/core/GameObject.h"
#include "framework/popups/PopupLayout.h"
#include "framework/services/SharedLog.h"

using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.20f, 0.16f, 0.14f, 1};

// The running league, or null. HasInstance is asked first, so the live data is not touched before
// it exists; callers treat that case like having no league.
LeagueInfo* OngoingLeague() {
    if (!ContentsData::HasInstance())
        return nullptr;
    ContentsData* live = ContentsData::Instance();
    return live->IsLeagueOnGoing() ? live->LeagueInfo() : nullptr;
}

// Replaces the first match only and returns the text unchanged if there is none: "Win {0}" with
// "{0}" and "5" gives "Win 5".
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    if (size_t at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

UIIngameLeagueSlide* UIIngameLeagueSlide::Build(engine::GameObject& parent) {
    engine::Image* back = BuildImage(parent, "LeagueSlide", "ui_league_slide", {0, -260}, {700, 90},
                                     {0.35f, 0.55f, 0.95f, 0.95f});
    back->raycastTarget = false;
    // The component sits on the parent and not on the banner, so hiding the banner leaves the
    // component itself active.
    auto* slide = parent.AddComponent<UIIngameLeagueSlide>();
    slide->LeagueSlideObject = back->gameObject();
    slide->leagueSlideText =
        BuildText(*back->gameObject(), "leagueSlideText", "", {0, 0}, {680, 80}, 34, engine::Color::white());
    slide->leagueSlideText->raycastTarget = false;
    slide->leagueSlideAni = back->gameObject()->AddComponent<engine::Animator>();
    back->gameObject()->SetActive(false);
    return slide;
}

// Hides the banner once more, so ShowLeagueSlide has to be called after Start, or its banner would
// vanish again.
void UIIngameLeagueSlide::Start() {
    if (engine::GameObject* go = LeagueSlideObject.Get())
        go->SetActive(false);
}

std::string UIIngameLeagueSlide::SlideTrigger(int32_t tryCount) {
    return tryCount >= 1 && tryCount <= 5 ? "LeagueSlide" + std::to_string(tryCount) : "";
}

void UIIngameLeagueSlide::ShowLeagueSlide(int32_t tryCount, int32_t leaguePoint) {
    // A note for whoever reads the log, once per level start: not an error.
    VexaFramework::SharedLog::Info("DataManager.MyInfo.GetTryCount() " + std::to_string(tryCount));
    const std::string trigger = SlideTrigger(tryCount);
    if (trigger.empty() || !OngoingLeague())
        return;
    // The animator is on the banner itself, so the banner is made active before the trigger is
    // set.
    if (engine::GameObject* go = LeagueSlideObject.Get())
        go->SetActive(true);
    if (engine::Text* text = leagueSlideText.Get())
        text->set_text(ReplaceFirst(LocalizationText::GetText("League_Ingame_Start_Info"), "{0}",
                                    std::to_string(leaguePoint)));
    if (engine::Animator* animator = leagueSlideAni.Get())
        animator->SetTrigger(trigger);
}

UILeaguePopupCharacter* UILeaguePopupCharacter::Build(engine::GameObject& parent) {
    engine::Image* back =
        BuildImage(parent, "LeagueCharacter", "ui_league_character", {-380, 120}, {220, 220}, {1, 1, 1, 1});
    back->raycastTarget = false;
    // Here the component is on the character's own object, unlike the slide, so InitLeague
    // switches itself on and off.
    auto* character = back->gameObject()->AddComponent<UILeaguePopupCharacter>();
    character->LeagueOutText =
        BuildText(*back->gameObject(), "LeagueOutText", "", {0, 140}, {360, 60}, 26, kInk);
    character->LeaguePointText = BuildText(*back->gameObject(), "LeaguePointText", "", {0, -20}, {200, 70},
                                           44, engine::Color::white());
    back->gameObject()->SetActive(false);
    return character;
}

void UILeaguePopupCharacter::InitLeague() {
    LeagueInfo* league = OngoingLeague();
    // Hidden first, so that each way out below leaves it hidden unless the last test passes, even
    // if an earlier call had shown it.
    gameObject()->SetActive(false);
    if (!league)
        return;
    if (engine::Text* text = LeagueOutText.Get())
        text->set_text(LocalizationText::GetText("League_Ingame_Fail_Info"));
    // With a try count of 0 it stays hidden; with 1 and 10 added points it appears and reads "10".
    if (league->tryCount > 0) {
        gameObject()->SetActive(true);
        if (engine::Text* points = LeaguePointText.Get())
            points->set_text(std::to_string(league->addLeaguePoint));
    }
}
