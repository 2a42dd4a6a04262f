/*
 * Maps purchase and use kinds to fixed text, with the plain number as the fallback for values that
 * have no case. Store messages and analytics carry these strings, so renaming an enumerator should
 * leave its string as it is.
 */
#include "net/CatalogueEnums.h"

namespace VexaFramework::Network {

std::string ToString(Enum_PurchaseType type) {
    // There is no default case, which lets a compiler warn when a new enumerator is not handled
    // here.
    switch (type) {
        case Enum_PurchaseType::coin:
            return "coin";
        case Enum_PurchaseType::cash:
            return "cash";
        case Enum_PurchaseType::battery:
            return "battery";
        case Enum_PurchaseType::package:
            return "package";
        case Enum_PurchaseType::spo:
            return "spo";
        case Enum_PurchaseType::seasonpass:
            return "seasonpass";
    }
    // A value outside the enumeration still gives usable text: 6 has no purchase kind and becomes
    // "6".
    return std::to_string(static_cast<int32_t>(type));
}

std::string ToString(Enum_JewelUseType type) {
    switch (type) {
        case Enum_JewelUseType::None:
            return "None";
        case Enum_JewelUseType::Move5:
            return "Move5";
        case Enum_JewelUseType::FirstBoost:
            return "FirstBoost";
        case Enum_JewelUseType::Buy5Life:
            return "Buy5Life";
        case Enum_JewelUseType::X2Coin:
            return "X2Coin";
        case Enum_JewelUseType::Ingame_Item:
            return "Ingame_Item";
        case Enum_JewelUseType::Booster:
            return "Booster";
        case Enum_JewelUseType::Premium_Object:
            return "Premium_Object";
        case Enum_JewelUseType::Episode_Unlock:
            return "Episode_Unlock";
        case Enum_JewelUseType::Rent_Fee_2X:
            return "Rent_Fee_2X";
        case Enum_JewelUseType::ETC:
            return "ETC";
    }
    // The use kinds end at 10, so 11 would come out as "11".
    return std::to_string(static_cast<int32_t>(type));
}

}  // namespace VexaFramework::Network
