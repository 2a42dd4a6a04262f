/*
 * Defines the categories that the app-event reporters take as arguments, and declares the
 * functions that turn most of them into event text. The numbers double as indexes into name tables
 * in the source files, so members must stay consecutive from 0 and a new one needs its text at the
 * same position.
 */
#pragma once
// The enumerations that analytics events carry as member names.
#include <cstdint>
#include <string>

#include "net/CatalogueEnums.h"

enum class COIN_EARNED_BY : int32_t {
    Purchased_with_Real_Money = 0,
    Spin = 1,
    Episode_Clear_Reward = 2,
    Star_Reward = 3,
    Rent_fee = 4,
    Rent_fee_One_more = 5,
};

enum class COIN_COUNSUME_CATEGORY : int32_t { Object = 0, etc = 1 };

enum class JEWEL_EARNED_BY : int32_t { Purchased_with_Real_Money = 0, Spin = 1 };

enum class Enum_AppEvent_ButtonType : int32_t {
    LevelStart = 0,
    BluePrint = 1,
    Episode = 2,
    Slot = 3,
    Jewel = 4,
    Life = 5,
    Object = 6,
    Option = 7,
    Episode_Special = 8,
    NA = 9,
};

// What jewels were spent on: the same numbers the jewel-use message carries.
using Enum_JewelUseType = VexaFramework::Network::Enum_JewelUseType;

// Has no EnumName: AppEvent_PURCHASE_STEP uses the number as an index into its own list of step
// texts, so both must change together.
enum class IAP_PURCHASE_STEP : int32_t {
    UI_CLICK = 0,
    IAP_REQUEST = 1,
    IAP_SUCCES = 2,
    IAP_FAIL = 3,
    PURCHASE_REQUEST = 4,
    PURCHASE_SUCCESS = 5,
    PURCHASE_FAIL = 6,
    RESTORE_REQUEST = 7,
    RESTORE_SUCCES = 8,
    RESTORE_FAIL = 9,
    RESTORE_ERROR = 10,
};

std::string EnumName(COIN_EARNED_BY value);
std::string EnumName(COIN_COUNSUME_CATEGORY value);
std::string EnumName(JEWEL_EARNED_BY value);
std::string EnumName(Enum_AppEvent_ButtonType value);
std::string EnumName(Enum_JewelUseType value);
