/*
 * Connects the league to the popup templates, the analytics service and the network client's
 * message hooks. Install registers the popup builders first, then hands the analytics service a
 * function that collects the league's values on demand, and last stores each received ranking in
 * the current league. The functions given to analytics and to the hook look ContentsData up when
 * they run, so they follow a league record that was replaced after Install.
 */
#include "economy/league/LeagueServices.h"

#include "economy/league/LeagueSystem.h"
#include "economy/league/popups/LeaguePopups.h"
#include "economy/live/ContentsData.h"
#include "engine/core/World.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"
#include "net/NetworkClient.h"
#include "services/AnalyticsService.h"

using namespace VexaFramework::Popup;
namespace Net = VexaFramework::Network;

namespace {

// The help block as a popup of its own (slot "PopUpLeagueHelp").
class PopupLeagueHelpAlone : public DefaultPopup {};

// A name that already has a template keeps it, so a template registered earlier wins and a second
// RegisterTemplates call changes nothing.
void Register(const char* name, engine::World::TemplateBuilder builder) {
    if (!engine::World::HasTemplate(name))
        engine::World::RegisterTemplate(name, std::move(builder));
}

// Takes a snapshot: numbers and booster text are copied at the call, and there is no result
// without a live state or a held league. The two functions stored in it write back later.
std::optional<LeagueAnalytics> LeagueValues() {
    ContentsData* live = ContentsData::Instance();
    ::LeagueInfo* league = live ? live->LeagueInfo() : nullptr;
    if (!league)
        return std::nullopt;
    const LeagueAppevenData& counters = live->leagueAppevenData;
    LeagueAnalytics a;
    a.myLeagueType = league->myLeagueType;
    a.myLeaguePoint = league->myLeaguePoint;
    a.myLank = league->myLank;
    a.leagueStartLevel = league->GetLeagueStartLevel();
    a.upCount = league->GetLeagueUpCount();
    a.downCount = league->GetLeagueDownCount();
    a.stayCount = league->GetLeagueStayCount();
    a.continueCount = counters.continueCount;
    a.levelStartItemStr = counters.levelStartItemStr;
    a.inGameItem1Count = counters.inGameItem1Count;
    a.inGameItem2Count = counters.inGameItem2Count;
    a.inGameItem3Count = counters.inGameItem3Count;
    a.inGameItem4Count = counters.inGameItem4Count;
    a.partyTimeStep = live->GetPartyTimeStep();
    // Looks the league up again when called, since the record may have been replaced after the
    // snapshot. A result of 1 counts as up, -1 as down and anything else, such as 0, as stay.
    a.advanceResultCounter = [](int32_t result) {
        ContentsData* data = ContentsData::Instance();
        ::LeagueInfo* held = data ? data->LeagueInfo() : nullptr;
        if (!held)
            return;
        if (result == 1)
            held->SetLeagueUpCount();
        else if (result == -1)
            held->SetLeagueDownCount();
        else
            held->SetLeagueStayCount();
    };
    a.storeInGameItemStr = [](const std::string& text) {
        if (ContentsData* data = ContentsData::Instance())
            data->leagueAppevenData.InGameItemStr = text;
    };
    return a;
}

}  // namespace

void LeagueServices::RegisterTemplates() {
    Register(PopupLeagueTierInfo::NAME,
             [](engine::GameObject& root) { PopupLeagueTierInfo::Build(root, LeaguePopupContext::Game()); });
    Register(PopupLeagueInfo::NAME,
             [](engine::GameObject& root) { PopupLeagueInfo::Build(root, LeaguePopupContext::Game()); });
    Register(PopupLeagueProfile::NAME,
             [](engine::GameObject& root) { PopupLeagueProfile::Build(root, LeaguePopupContext::Game()); });
    Register("PopUpLeagueHelp", [](engine::GameObject& root) {
        PopupFrame frame =
            BuildPopupFrame(root, {.title = "", .message = "", .buttons = {}, .panelSize = {980, 600}});
        auto* popup = root.AddComponent<PopupLeagueHelpAlone>();
        popup->startPos = {0, BelowScreenY(), 0};
        PopupLeagueHelp* help = PopupLeagueHelp::Build(*frame.panel);
        // Its skip button closes the popup that holds it.
        if (engine::Transform* skip = help->gameObject()->transform().Find("HelpButton"))
            if (auto* button = skip->gameObject()->GetComponent<engine::Button>()) {
                button->onClick.AddListener(popup, [popup] { popup->Close(); });
                // The frame was built with an empty button list, so the popup learns of its button
                // here.
                popup->buttons.emplace_back(button);
            }
    });
}

void LeagueServices::Install() {
    RegisterTemplates();
    if (AnalyticsService* analytics = AnalyticsService::Instance())
        analytics->league = LeagueValues;
    auto* client = Net::NetworkClient::Instance();
    if (!client)
        return;
    auto& hooks = client->messageHooks();
    // The ranking goes to whichever league ContentsData holds when the reply arrives; with none
    // held it is dropped.
    hooks.leagueRankReceived = [](const Net::LeagueRankData& data) {
        ContentsData* live = ContentsData::Instance();
        if (::LeagueInfo* league = live ? live->LeagueInfo() : nullptr)
            league->leagueRankData = data;
    };
}
