#pragma once
// The pause popup of the board ("IngameOptionPopUp"): sound effects and music on or off, resume,
// and quit (which leads to the quit confirmation). Opening it shows and applies the stored
// settings without counting them as changes; only the player's taps count a sound-setting change
// and send the sound-check event. The two categories stay apart: music off stops the music only,
// the sound effects keep their own setting.
//
//   GameManager::Instance()->BtnPause();   // opens it while the level waits for a move
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "level/popups/PopUpForIngame.h"

class PopUpOptionIngame : public PopUpForIngame {
public:
    static inline const char* const TEMPLATE = "IngameOptionPopUp";
    static inline const char* const SOUND_CHECK_PLACE = "2. InGame";
    static inline const char* const INGAME_MUSIC = "BGM_Ingame";

    static void RegisterTemplate();

    // Each setting shows exactly one of its two buttons.
    engine::WeakRef<engine::GameObject> btnSFXOn, btnSFXOff, btnBGMOn, btnBGMOff;
    bool _isSFXOn = true;
    bool _isBGMOn = true;

    // First frame: the stored settings, shown and applied (no change counted).
    void Start() override;

    // The player's taps: the switch, one counted change, the sound-check event.
    void OnToggleSFX();
    void OnToggleBGM();
    // Flip a setting, apply and store it, count one change.
    void ToggleSFX();
    void ToggleBGM();
    // The quit confirmation follows once this popup has closed.
    void GameExit();
    void Resume() { Close(); }

    // Automatic play resumes.
    void Answer(bool acceptOffers) override { Resume(); }

private:
    void ApplySFX();
    void ApplyBGM();
    bool _applied = false;
};
