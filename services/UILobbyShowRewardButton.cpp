/*
 * Writes the lobby reward amount into the label once, at Start, from the row held by
 * UserADLimitInfo; the rows must be loaded by then, or the label keeps the text it had.
 */
#include "services/UILobbyShowRewardButton.h"

#include <string>

#include "services/UserADLimitInfo.h"

void UILobbyShowRewardButton::Start() {
    engine::Text* text = amountText.Get();
    UserADLimitInfo* limits = UserADLimitInfo::Instance();
    const ADSpec* row = limits ? limits->GetADSpec(SPEC_AD_ID::LOBBY_REWARD) : nullptr;
    if (text && row)
        text->set_text(std::to_string(row->reward_num));
}
