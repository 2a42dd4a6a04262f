#include "level/flow/RunServices.h"

#include <cassert>

#include "economy/LifeSystem.h"
#include "economy/PaymentManager.h"
#include "economy/league/LeagueSystem.h"
#include "economy/live/ContentsData.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/SceneScope.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/SharedLog.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "services/AnalyticsService.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/UserADLimitInfo.h"

using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {
// A whole-run service as its own Instance() answers it (found, or made on first use; none once
// the game has begun to quit), kept between asks: the kept one serves while it lives and the
// service still runs, otherwise it is looked up again.
template <class T>
T* Found(engine::WeakRef<T>& kept) {
    if (T* service = kept.Get(); service && T::HasInstance())
        return service;
    kept = T::Instance();
    return kept.Get();
}

}  // namespace

PopupManager& RunServices::popups() {
    // A plain object made once for the whole run and never destroyed.
    return *PopupManager::Instance();
}
PopupLibrary* RunServices::library() {
    // The loaded scene's own: not kept across scenes.
    return PopupLibrary::Instance();
}
BackButtonHandler& RunServices::backKey() {
    return Kept(_backKey);
}
UILoadingBlocker& RunServices::blocker() {
    return Kept(_blocker);
}
LifeSystem& RunServices::lives() {
    return Kept(_lives);
}
PaymentManager& RunServices::payment() {
    return Kept(_payment);
}
GoogleMobileAdsManager& RunServices::ads() {
    return Kept(_ads);
}
UserADLimitInfo& RunServices::adLimits() {
    return Kept(_adLimits);
}
AnalyticsService& RunServices::analytics() {
    return Kept(_analytics);
}
ContentsData& RunServices::contents() {
    return Kept(_contents);
}
LeagueSystem& RunServices::league() {
    return Kept(_league);
}
SeasonPassSystem& RunServices::seasonPass() {
    return Kept(_seasonPass);
}

NestwellGlobalDataStorage* RunServices::levelStore() {
    NestwellGlobalDataStorage* store = Found(_levelStore);
    if (!store && !_reportedNoLevelStore) {
        _reportedNoLevelStore = true;
        VexaFramework::SharedLog::Info("No level store: the game is quitting");
    }
    return store;
}
ContentsData* RunServices::liveContents() {
    return Found(_contents);
}
LeagueSystem* RunServices::liveLeague() {
    return Found(_league);
}
SeasonPassSystem* RunServices::liveSeasonPass() {
    return Found(_seasonPass);
}

BackButtonHandler* RunServices::existingBackKey() {
    return KeptIfExisting(_backKey);
}
UILoadingBlocker* RunServices::existingBlocker() {
    return KeptIfExisting(_blocker);
}
LifeSystem* RunServices::existingLives() {
    return KeptIfExisting(_lives);
}
ContentsData* RunServices::existingContents() {
    return KeptIfExisting(_contents);
}
NestwellGlobalDataStorage* RunServices::existingLevelStore() {
    return NestwellGlobalDataStorage::HasInstance() ? levelStore() : nullptr;
}

RunServices& RunServices::OfRun() {
    engine::DiContainer& run = engine::SceneScope::Project();
    if (!run.HasBinding<RunServices>(false))
        run.Bind<RunServices>();
    return run.ResolveRequired<RunServices>();
}

RunServices& RunServicesRef::operator*() {
    if (!_services)
        _services = &RunServices::OfRun();
    return *_services;
}
