/*
 * Holds the piggy record, answers what may be done with it and tells its views when it changes.
 * SetData and SetEmptied both update the observable count before they emit, so listeners find the
 * new amounts in place. The popup flags live in the device's preferences and outlast a restart.
 */
#include "economy/piggy/PiggyBankInfo.h"

#include "data/DataManager.h"
#include "data/records/GameOptionInfo.h"
#include "economy/store/StoreProductIds.h"
#include "engine/io/Preferences.h"

bool PiggyBankInfo::IsOnPiggy() const {
    return GameOptionInfo::Piggy_on() &&
           DataManager::MyInfo().GetCurrentGameLevel() >= GameOptionInfo::Piggy_start_level();
}

bool PiggyBankInfo::CanUsePiggy() const {
    return IsOnPiggy() && piggyBankData.isLoaded;
}

bool PiggyBankInfo::IsFull() const {
    // The first test keeps an empty record of 0 against 0 from counting as full; 300 of 300 is
    // full.
    return piggyBankData.piggySavedCoin > 0 && piggyBankData.piggySavedCoin >= piggyBankData.piggyNeedCoin;
}

bool PiggyBankInfo::CanAutoPopUpByCache() {
    engine::Preferences& prefs = engine::Preferences::Shared();
    const int32_t old = prefs.GetInt(OldMemberKey, 0);
    // A full piggy uses up its flag here, so asking has a side effect. The new-player answer is
    // not recorded: it stays true until SaveIsNewMemberCache runs.
    if (prefs.GetInt(FirstFullKey, 0) == 0 && IsFull()) {
        SaveIsFirstFullCache();
        return true;
    }
    return old == 0;
}

void PiggyBankInfo::SaveIsNewMemberCache() {
    engine::Preferences::Shared().SetInt(OldMemberKey, 1);
}

void PiggyBankInfo::SaveIsFirstFullCache() {
    engine::Preferences::Shared().SetInt(FirstFullKey, 1);
}

void PiggyBankInfo::ClearIsFirstFullCache() {
    engine::Preferences::Shared().SetInt(FirstFullKey, 0);
}

void PiggyBankInfo::SetData(const VexaFramework::Network::PiggyBankData& data) {
    piggyBankData = data;
    // Must follow the copy, which would overwrite it.
    piggyBankData.isLoaded = data.code == 100;
    piggyBankSaveCountObsever.SetValue(piggyBankData.piggySavedCoin);
    dataChangeObserver.Emit();
}

void PiggyBankInfo::SetEmptied() {
    piggyBankData.piggySavedCoin = 0;
    piggyBankSaveCountObsever.SetValue(0);
    dataChangeObserver.Emit();
}

std::string PiggyBankInfo::ProductId() const {
    return PiggyBankProductId(piggyBankData.pid);
}
