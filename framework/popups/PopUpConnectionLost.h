#pragma once
// The popup that tells the player the game cannot reach its server (no internet, or a request
// that could not connect): a title, a message and an OK button that closes it. Every offline path
// opens it through PopUpHelper::PopUpNetworkError, which keeps a second one from stacking on the
// first by this class's name. The popup library registers its template when it wakes.
#include "framework/popups/DefaultPopup.h"

class PopUpConnectionLost : public DefaultPopup {};
