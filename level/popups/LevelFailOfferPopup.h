#pragma once
// What the three continue offers of a failed level share: a panel with a title, a message, the
// level's goal rows (optional), an accept button and a close button that declines. The chain that
// opens an offer (LevelResultChecker) reads the offer's outcome in its closed action.
//
// Each offer has a normal and a hard template; `isHard` says which one was made.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "level/flow/LevelGoalRows.h"
#include "level/popups/PopUpForIngame.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class LevelFailOfferPopup : public PopUpForIngame {
public:
    // Text keys, each with the English text shown while no table has it.
    struct Look {
        std::string titleKey, title;
        std::string messageKey, message;
        std::string acceptKey, accept;
        bool goalRows = false;
    };

    // The offer's view under `root` (made by a template); `T` is the offer's class.
    template <class T>
    static T* Build(engine::GameObject& root, const Look& look, bool isHard) {
        auto* popup = root.AddComponent<T>();
        popup->BuildView(look, isHard);
        return popup;
    }

    bool isHard = false;
    engine::WeakRef<engine::Text> txtMessage;
    engine::WeakRef<engine::Button> btnAccept;
    engine::WeakRef<engine::Button> btnClose;
    std::optional<LevelGoalRows> _uiGoals;

    // Shows the goals still open (the level state's remaining counts).
    void ShowGoals();
    // The close button: the offer is declined.
    void Decline();

    bool IsAnswerable() const override { return PopUpForIngame::IsAnswerable() && !_closing && !_answered; }
    void Answer(bool acceptOffers) override;
    void OnPopupClosed() override;

protected:
    // The accept button.
    virtual void Accept() = 0;
    // Whether a player who takes offers can take this one now (he can pay for it).
    virtual bool CanAccept() const { return true; }
    // Five moves for `price` jewels (the fail slide and the party-time offer): with too few
    // jewels the store opens and the offer stays; otherwise the jewel-use message is sent and the
    // offer closes when it is answered, bought (`IsBuy`) unless the server refused it.
    void BuyMoveForJewels(int32_t price);
    bool HasJewels(int32_t price) const;
    bool _closing = false;
    bool IsBuy = false;

private:
    void BuildView(const Look& look, bool hard);
    bool _answered = false;
};
