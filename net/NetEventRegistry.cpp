/*
 * Keeps one constant table with a row per request class, filled from the classes' own constants,
 * and answers lookups by scanning it from the top. A stored message can be rebuilt in two steps:
 * ClassNameFor turns its path and type into a class name, and Parse turns that name and the body
 * into an event of that class. Both stop at the first row that fits.
 */
#include "net/NetEventRegistry.h"

#include <exception>
#include <vector>

#include "net/EpisodeMessages.h"
#include "net/LevelPlayMessages.h"
#include "net/LiveEventMessages.h"
#include "net/StartupMessages.h"
#include "net/StoreMessages.h"

namespace VexaFramework::Network {

namespace {

// The requires test is settled at compile time, so a class without `kSpecialUri` still compiles
// and gets nullptr, which ClassNameFor checks before comparing.
template <class T>
const char* SpecialUriOf() {
    if constexpr (requires { T::kSpecialUri; })
        return T::kSpecialUri;
    else
        return nullptr;
}

template <class T>
NetEventRegistry::Entry Make() {
    return NetEventRegistry::Entry{T::kClassName,
                                   T::kType,
                                   T::kMustSend,
                                   T::kUri,
                                   SpecialUriOf<T>(),
                                   [](const nlohmann::json& body) -> std::shared_ptr<NetEvent> {
                                       auto event = std::make_shared<T>();
                                       // Overwrites the members of a default-constructed event. A
                                       // body that does not fit throws here, and Parse catches it.
                                       from_json(body, *event);
                                       return event;
                                   }};
}

const std::vector<NetEventRegistry::Entry>& Table() {
    // Built on the first call and kept until the program ends, so the span from Entries() stays
    // valid. Row order matters to ClassNameFor: if two classes share a path and type, the upper
    // one is named.
    static const std::vector<NetEventRegistry::Entry> table = {
        Make<Net_CheckVersion>(),
        Make<Net_AuthDevice>(),
        Make<Net_Login>(),
        Make<Net_LevelLoad>(),
        Make<Net_LoadNewLevels>(),
        Make<Net_LevelStart>(),
        Make<Net_LevelEnd>(),
        Make<Net_LevelEnd_ExtraCoins>(),
        Make<Net_IngameItemPurchase>(),
        Make<Net_IngameItemUse>(),
        Make<Net_UseJewel>(),
        Make<Net_IngameTutorialFinish>(),
        Make<Net_TutorialFinish>(),
        Make<Net_EpisodeProgressInfo>(),
        Make<Net_SpecialEpisodeProgressInfo>(),
        Make<Net_SwitchEpisode>(),
        Make<Net_SelectEpisodeSlot>(),
        Make<Net_EpisodeClear>(),
        Make<Net_SetEpisodePrologue>(),
        Make<Net_GetCoinFromEpisodeStar>(),
        Make<Net_Rent_Collect>(),
        Make<Net_UnLockEpisode>(),
        Make<Net_Purchase_HardCurrency>(),
        Make<Net_ADView>(),
        Make<Net_BatteryFromAD>(),
        Make<Net_ADReward_NEW>(),
        Make<Net_OfferwallReward>(),
        Make<Net_League_Info>(),
        Make<Net_League_Rank>(),
        Make<Net_League_Reward>(),
        Make<Net_SeasonPass_Info>(),
        Make<Net_SeasonPass_Reward>(),
        Make<Net_SaleFree>(),
        Make<Net_SaleExtra>(),
        Make<Net_Spin_Info>(),
        Make<Net_Spin>(),
        Make<Net_UserProfile>(),
        Make<Net_ADReward>(),
        Make<Net_PiggyBank>(),
        Make<Net_PartyTime>(),
        Make<Net_GetCoins>(),
    };
    return table;
}

}  // namespace

std::span<const NetEventRegistry::Entry> NetEventRegistry::Entries() {
    return Table();
}

// `error` is written just on failure and not cleared on success, so judge the outcome by the
// returned pointer.
std::shared_ptr<NetEvent> NetEventRegistry::Parse(const std::string& className, const nlohmann::json& body,
                                                  std::string& error) {
    for (const Entry& entry : Table()) {
        if (className != entry.className)
            continue;
        // Once the name has matched, a failed body ends the search with the exception's text; no
        // other row is tried.
        try {
            return entry.parse(body);
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
    }
    error = "no request class is named '" + className + "'";
    return nullptr;
}

std::string NetEventRegistry::ClassNameFor(const std::string& uri, Enum_NetMessageType type) {
    for (const Entry& entry : Table()) {
        // Type and path must both match: a known path with another type is passed over.
        if (entry.type != type)
            continue;
        if (uri == entry.uri || (entry.specialUri && uri == entry.specialUri))
            return entry.className;
    }
    return {};
}

}  // namespace VexaFramework::Network
