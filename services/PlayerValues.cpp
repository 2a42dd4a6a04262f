#include "services/PlayerValues.h"

std::string PlayerValues::TvUid() {
    return {};
}
std::string PlayerValues::DeviceUniqueId() {
    return {};
}
int32_t PlayerValues::PayCount() {
    return 0;
}
int32_t PlayerValues::CurrentGameLevelRaw() {
    return 0;
}
int32_t PlayerValues::CurrentGameLevel() {
    return 0;
}
int32_t PlayerValues::CurrentEpisodeCode() {
    return 0;
}
int32_t PlayerValues::CareerEpisodeCode() {
    return 0;
}
int32_t PlayerValues::CurrentLevelFailCount() {
    return 0;
}
int32_t PlayerValues::AdViewCount() {
    return 0;
}
bool PlayerValues::OptionBGM() {
    return true;
}
bool PlayerValues::OptionSFX() {
    return true;
}
bool PlayerValues::AdInterstitialOn() {
    return false;
}
int32_t PlayerValues::AdInterCondSessionTime() {
    return 0;
}
int32_t PlayerValues::AdInterCondSetSlot() {
    return 0;
}
int32_t PlayerValues::PropInstallCountForInterstitial() {
    return 0;
}
void PlayerValues::ResetPropInstallCountForInterstitial() {}
