#pragma once
// The support desk's FAQ page in a popup: a few answers; "Not helpful" marks the answer
// unhelpful and only then offers "Contact us", which says how to write to support with the
// player's id attached.
#include <string>

#include "engine/core/Object.h"
#include "framework/popups/DefaultPopup.h"

namespace engine {
class Text;
class GameObject;
}  // namespace engine

class PopUpSupport : public DefaultPopup {
public:
    static constexpr const char* NAME = "PopUpSupport";
    static void RegisterTemplate();

    void SetPlayer(const std::string& tvUid);
    void OnNotHelpful();
    void OnContactUs();

    bool markedUnhelpful = false;
    std::string playerId;
    engine::WeakRef<engine::Text> txtAnswer;
    engine::WeakRef<engine::GameObject> contactButton;
};
