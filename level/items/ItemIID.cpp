/*
 * Gives each booster and item id its fixed text name; the start-booster code logs these names and
 * passes them to the league events.
 */
#include "level/items/ItemIID.h"

const char* ToString(BOOSTER_IID iid) {
    switch (iid) {
        case BOOSTER_IID::ROCKET:
            return "ROCKET";
        case BOOSTER_IID::TNT:
            return "TNT";
        case BOOSTER_IID::WILD:
            return "WILD";
    }
    // Reached for a number outside the enum, such as 5 cast to BOOSTER_IID.
    return "UNKNOWN";
}

const char* ToString(Enum_ItemIID iid) {
    switch (iid) {
        case Enum_ItemIID::Hammer:
            return "Hammer";
        case Enum_ItemIID::Rocket_V:
            return "Rocket_V";
        case Enum_ItemIID::Bomb:
            return "Bomb";
        case Enum_ItemIID::Rocket_H:
            return "Rocket_H";
    }
    return "UNKNOWN";
}
