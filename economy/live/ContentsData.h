#pragma once
// The one holder of the live features' state for the whole run: the current league, the current
// season of the season pass, the piggy bank, the party-time record, the league's analytics
// counters and two per-run flags of the sales. Nothing of it is written to disk: each run
// rebuilds it from the server's replies.
//
//   ContentsData& live = *ContentsData::Instance();
//   if (live.IsLeagueOnGoing()) button.Show(live.LeagueInfo()->GetLeagueRemainSeconds());
//
// Every test answers false (and every update does nothing) while its object is absent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "economy/league/LeagueInfo.h"
#include "economy/piggy/PiggyBankInfo.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/services/Singleton.h"
#include "net/LiveEventRecords.h"

// The league's analytics counters, read by the league medal event.
struct LeagueAppevenData {
    // A ranking request that joined the player has succeeded and the ranking popup has not yet
    // reported it.
    bool isJoinAppevent = false;
    std::string levelStartItemStr;
    std::string InGameItemStr;
    int32_t inGameItem1Count = 0;
    int32_t inGameItem2Count = 0;
    int32_t inGameItem3Count = 0;
    int32_t inGameItem4Count = 0;
    int32_t continueCount = 0;
};

class ContentsData : public Singleton<ContentsData> {
public:
    // The party-time record of the last party-time info reply; absent until one arrives.
    std::optional<VexaFramework::Network::NetPartyTimeDataOnLogin> PartyTimeDataOnLogin;
    // Set once the Black Friday or time-limited sale popup has been made in this run.
    bool IsBlackFridaySessionPopUp = false;
    // True while the time-limited sale can be shown; the lobby's sale alert follows it.
    engine::ReactiveProperty<bool> IsXMasSaleEventPeriod{false};
    LeagueAppevenData leagueAppevenData;

    // Party time is on: a record is held, the player is above level 30 and the record runs.
    bool IsPartyTimeAvailable() const;
    // The party-time step while party time is on, else 0.
    int32_t GetPartyTimeStep() const;

    // The piggy bank, made empty on first use and then kept.
    ::PiggyBankInfo& PiggyBankInfo();

    ::LeagueInfo* LeagueInfo() const { return _leagueInfo.get(); }
    // The same league as a share, for a service that keeps running it.
    std::shared_ptr<::LeagueInfo> LeagueInfoShared() const { return _leagueInfo; }
    bool IsLeagueOnGoing() const;
    // Replaces the held league with one made from the record.
    ::LeagueInfo& InitLeagueInfo(const VexaFramework::Network::LeagueInfoData& data);
    void UpdateLeagueInfo(const VexaFramework::Network::LeagueGameEndData& data);

    ::SeasonPassInfo* SeasonPassInfo() const { return _SeasonPassInfo.get(); }
    // The same season as a share, for the season-pass service that runs it.
    std::shared_ptr<::SeasonPassInfo> SeasonPassInfoShared() const { return _SeasonPassInfo; }
    bool IsSeasonPassOnGoing() const;
    // Replaces the held season with one made from the record.
    ::SeasonPassInfo& InitSeasonPassInfo(const VexaFramework::Network::SeasonPassInfoData& data);
    void UpdateSeasonPassInfo(const VexaFramework::Network::SeasonPassGameEndData& data);

private:
    std::unique_ptr<::PiggyBankInfo> piggyInfo;
    std::shared_ptr<::LeagueInfo> _leagueInfo;
    std::shared_ptr<::SeasonPassInfo> _SeasonPassInfo;
};
