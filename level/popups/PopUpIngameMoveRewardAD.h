#pragma once
// The third continue offer: three more moves for a watched video, with the goals still open.
// Templates "PopUpIngameMoveRewardAD" and "PopUpIngameMoveRewardADHard". `isAdded` says, once it
// has closed, whether the video paid out.
#include "level/popups/LevelFailOfferPopup.h"

class PopUpIngameMoveRewardAD : public LevelFailOfferPopup {
public:
    static inline const char* const NAME = "PopUpIngameMoveRewardAD";
    static inline const char* const NAME_HARD = "PopUpIngameMoveRewardADHard";

    static void RegisterTemplates();

    bool isAdded = false;

    // The watch button: offline the connection-lost popup and the offer closes; otherwise the
    // video (or the wait for one), and the offer closes with its result.
    void AddByAD();

    void PopupCreated() override;

protected:
    void Accept() override { AddByAD(); }

private:
    bool _requested = false;
};
