#pragma once
// The decoration choice's server message as the progress containers send it: episode number and
// sub-number, slot index, variant index, price, pay type, slot version, and a completion with the
// grant flag and the coin and jewel balances. The start-up installs the message catalogue's
// operation (DataManager::SetSelectEpisodeSlotSender); data/ sends no message itself.
#include <cstdint>
#include <functional>

#include "data/defines/EnumSlotPayType.h"

using SelectEpisodeSlotSender =
    std::function<void(int32_t episodeNo, int32_t episodeSubNo, int32_t slotNo, int32_t imageIdx,
                       int32_t price, EnumSlotPayType payType, uint32_t slotVersion,
                       std::function<void(bool granted, int32_t coin, int32_t cash)> onComplete)>;
