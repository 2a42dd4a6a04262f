#pragma once
// The popup that tells the player a purchase needs more coins than they hold: a title, a message
// and an OK button that closes it (PopUpHelper::PopUpNotEnoughCoin). The popup library registers
// its template when it wakes.
#include "framework/popups/DefaultPopup.h"

class PopUpNotEnoughCoin : public DefaultPopup {};
