/*
 * Connects the league views to the running game through small callbacks. They capture nothing and
 * look up their singleton at each call, so a context can be made before those systems exist and
 * does not hold on to one that has gone. Most of the lookups are tested, and a missing system
 * turns the call into a null, a false or no action.
 */
#include "economy/league/views/LeagueViewContext.h"

#include "data/DataManager.h"
#include "economy/LifeSystem.h"
#include "economy/league/LeagueSystem.h"
#include "economy/league/views/LeagueViewLinks.h"
#include "economy/live/ContentsData.h"
#include "engine/io/Audio.h"
#include "framework/popups/PopupManager.h"
#include "services/AppEventManager.h"

using VexaFramework::Popup::PopupManager;

std::shared_ptr<LeagueViewContext> LeagueViewContext::Game() {
    auto c = std::make_shared<LeagueViewContext>();
    // Asked anew on each call, so a view sees the league that is current at that moment and has to
    // handle null.
    c->league = []() -> LeagueInfo* {
        ContentsData* live = ContentsData::Instance();
        return live ? live->LeagueInfo() : nullptr;
    };
    c->playerId = [] { return DataManager::GetTVUID(); };
    // Clearing the flag while reading it makes the answer true once per join, so the attendance
    // event is not reported again when the ranking is reopened.
    c->takeJoinAppevent = [] {
        ContentsData* live = ContentsData::Instance();
        if (!live || !live->leagueAppevenData.isJoinAppevent)
            return false;
        live->leagueAppevenData.isJoinAppevent = false;
        return true;
    };
    c->showPopup = [](const std::string& slot) {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ShowPopup(slot, true, false, false, nullptr, true);
    };
    c->clearAllPopups = [] {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ClearAll();
    };
    // All conditions have to hold; a missing live-content or life system counts as no.
    c->canStartLevel = [] {
        ContentsData* live = ContentsData::Instance();
        LifeSystem* lives = LifeSystem::Instance();
        return live && live->IsLeagueOnGoing() && !DataManager::UserInfo().IsMaxLevelCleared() && lives &&
               lives->IsAbleToStartGame();
    };
    c->showLevelStartPopup = [] {
        if (LeagueViewLinks* links = LeagueViewLinks::Instance(); links && links->showLevelStartPopup)
            links->showLevelStartPopup();
    };
    // False means either that there is no league system or that the system granted nothing.
    c->grantReward = [] {
        LeagueSystem* league = LeagueSystem::Instance();
        return league && league->GrantLeagueReward();
    };
    c->showItemFX = [](const std::vector<engine::Vector3>& positions,
                       const std::vector<std::string>& pictures, const std::vector<bool>& isLife) {
        if (LeagueSystem* league = LeagueSystem::Instance())
            league->ShowItemFX(positions, pictures, isLife);
    };
    c->reportAttend = [](int32_t leagueType, int32_t members, int32_t point, int32_t rank) {
        AppEventManager::AppEvent_League_Attend(leagueType, members, point, rank);
    };
    c->reportReward = [](int32_t result, int32_t rank, const std::string& rewardStr) {
        AppEventManager::AppEvent_League_Reward(result, rank, rewardStr);
    };
    // Without a data manager the completion is never called, so a caller must not depend on it to
    // finish its row.
    c->requestPicture = [](const std::string& fbUid, std::function<void(const std::vector<uint8_t>&)> done) {
        if (DataManager* data = DataManager::Instance())
            data->GetImage(fbUid, std::move(done));
    };
    c->playSound = [](const std::string& sound) { engine::Audio::PlaySound(sound); };
    return c;
}
