#pragma once
// The player's and the game's values that ads and analytics read, each read from the data
// containers at the moment of the call. One place, so that every reporter reads them alike.
#include <cstdint>
#include <functional>
#include <string>

class PlayerValues {
public:
    // The server user id, or "" without a user record.
    static std::string TvUid();
    static std::string DeviceUniqueId();
    static int32_t PayCount();
    // Jewels.
    static int32_t Cash();
    static bool IsPaymentUser() { return PayCount() > 0; }
    // The current level as the user record holds it.
    static int32_t CurrentGameLevelRaw();
    // The current level, at most the server's maximum level.
    static int32_t CurrentGameLevel();
    // The code of the episode shown now (career or special).
    static int32_t CurrentEpisodeCode();
    static int32_t CareerEpisodeCode();
    static int32_t CurrentLevelFailCount();
    static int32_t AdViewCount();
    static bool OptionBGM();
    static bool OptionSFX();
    // The server options of the play-time interstitial.
    static bool AdInterstitialOn();
    static int32_t AdInterCondSessionTime();
    static int32_t AdInterCondSetSlot();
    // Decoration items placed since the last play-time interstitial.
    static int32_t PropInstallCountForInterstitial();
    static void ResetPropInstallCountForInterstitial();
};
