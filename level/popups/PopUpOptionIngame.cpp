/*
 * Builds the pause popup and keeps its two switches, the stored options and the audio engine in
 * step. The template lays out resume, quit and four toggle buttons; Start then loads the stored
 * options into the two flags and applies them. From there on a tap flips one flag, and the
 * matching Apply method derives both the visible button and the audio state from it before the
 * option is stored.
 */
#include "level/popups/PopUpOptionIngame.h"

#include "data/DataManager.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "engine/ui/Button.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "level/flow/IngameText.h"
#include "level/popups/PopUpExitIngame.h"
#include "services/AppEventManager.h"

using VexaFramework::Popup::BuildLabelButton;
using VexaFramework::Popup::BuildPopupFrame;
using VexaFramework::Popup::PopupManager;

void PopUpOptionIngame::RegisterTemplate() {
    if (engine::World::HasTemplate(TEMPLATE))
        return;
    engine::World::RegisterTemplate(TEMPLATE, [](engine::GameObject& root) {
        auto frame =
            BuildPopupFrame(root, {.title = IngameText::Get("UI_Ingame_Pause_Title", "Paused"),
                                   .message = "",
                                   .buttons = {IngameText::Get("UI_Ingame_Pause_Resume", "Resume"),
                                               IngameText::Get("UI_Ingame_Pause_Quit", "Quit level")}});
        auto* popup = root.AddComponent<PopUpOptionIngame>();
        engine::Button* resume = frame.buttons[0];
        engine::Button* quit = frame.buttons[1];
        resume->onClick.AddListener(popup, [popup] { popup->Resume(); });
        quit->onClick.AddListener(popup, [popup] { popup->GameExit(); });
        popup->buttons.emplace_back(resume);
        popup->buttons.emplace_back(quit);
        // One button per state of each setting, in the same place: only one of them shows.
        const engine::Color on{0.36f, 0.72f, 0.40f, 1};
        const engine::Color off{0.55f, 0.55f, 0.58f, 1};
        // The x positions are 420 units apart and each button is 360 wide, which leaves a gap of
        // 60 between the sound and the music button. The listener copies `popup` and `tap`,
        // because the parameters of this lambda are gone by the time a tap comes.
        auto toggle = [&](const char* name, const std::string& label, float x, engine::Color color,
                          void (PopUpOptionIngame::*tap)()) {
            engine::Button* b = BuildLabelButton(*frame.panel, name, label, {x, 40}, {360, 120}, color);
            b->onClick.AddListener(popup, [popup, tap] { (popup->*tap)(); });
            popup->buttons.emplace_back(b);
            return b->gameObject();
        };
        // The on and the off button share one handler, since a tap on whichever is showing means
        // "flip".
        popup->btnSFXOn = toggle("btnSFXOn", IngameText::Get("UI_Ingame_Pause_SoundOn", "Sound: on"), -210,
                                 on, &PopUpOptionIngame::OnToggleSFX);
        popup->btnSFXOff = toggle("btnSFXOff", IngameText::Get("UI_Ingame_Pause_SoundOff", "Sound: off"),
                                  -210, off, &PopUpOptionIngame::OnToggleSFX);
        popup->btnBGMOn = toggle("btnBGMOn", IngameText::Get("UI_Ingame_Pause_MusicOn", "Music: on"), 210, on,
                                 &PopUpOptionIngame::OnToggleBGM);
        popup->btnBGMOff = toggle("btnBGMOff", IngameText::Get("UI_Ingame_Pause_MusicOff", "Music: off"), 210,
                                  off, &PopUpOptionIngame::OnToggleBGM);
    });
}

void PopUpOptionIngame::Start() {
    PopUpForIngame::Start();
    // A repeated Start must not read the options again and reapply them over the current state.
    if (_applied)
        return;
    _applied = true;
    const LocalGameOption& option = DataManager::LocalOption();
    // Both flags have to be set before the Apply calls, which take everything from them; with the
    // defaults of true, a player who had switched the sound off would hear it again.
    _isSFXOn = option.Option_SFX;
    _isBGMOn = option.Option_BGM;
    ApplySFX();
    ApplyBGM();
}

// Depends on `_isSFXOn` alone, so it can be called again at will. A missing button is skipped and
// the volume is still set.
void PopUpOptionIngame::ApplySFX() {
    if (engine::GameObject* b = btnSFXOn.Get())
        b->SetActive(_isSFXOn);
    if (engine::GameObject* b = btnSFXOff.Get())
        b->SetActive(!_isSFXOn);
    engine::Audio::SetCategoryVolume(engine::Audio::kSfx, _isSFXOn ? 100 : 0);
}

void PopUpOptionIngame::ApplyBGM() {
    if (engine::GameObject* b = btnBGMOn.Get())
        b->SetActive(_isBGMOn);
    if (engine::GameObject* b = btnBGMOff.Get())
        b->SetActive(!_isBGMOn);
    // The two branches mirror each other: on enables, raises the volume and plays; off stops,
    // lowers the volume and disables, in the reverse order.
    if (_isBGMOn) {
        engine::Audio::SetMusicEnabled(true);
        engine::Audio::SetCategoryVolume(engine::Audio::kBgm, 100);
        // Opening the popup also comes through here, so music that is already playing is left to
        // run on.
        if (!engine::Audio::IsMusicPlaying(INGAME_MUSIC))
            engine::Audio::PlayMusic(INGAME_MUSIC);
        return;
    }
    // The music only: the sound effects follow their own setting.
    engine::Audio::StopMusic();
    engine::Audio::SetCategoryVolume(engine::Audio::kBgm, 0);
    engine::Audio::SetMusicEnabled(false);
}

void PopUpOptionIngame::ToggleSFX() {
    _isSFXOn = !_isSFXOn;
    ApplySFX();
    DataManager::LocalOption().Option_SFX = _isSFXOn;
    // The music switch raises the same counter, so one figure covers the changes of both settings.
    DataManager::StatisticInfo().IncreaseSoundStateChangeCount();
}

void PopUpOptionIngame::ToggleBGM() {
    _isBGMOn = !_isBGMOn;
    ApplyBGM();
    DataManager::LocalOption().Option_BGM = _isBGMOn;
    DataManager::StatisticInfo().IncreaseSoundStateChangeCount();
}

void PopUpOptionIngame::OnToggleSFX() {
    // The switch comes first, so that the count sent with the event already includes this tap.
    ToggleSFX();
    AppEventManager::AppEvent_SESSION_SOUND_CHECK(SOUND_CHECK_PLACE,
                                                  DataManager::StatisticInfo().GetSoundStateChangeCount());
}

void PopUpOptionIngame::OnToggleBGM() {
    ToggleBGM();
    AppEventManager::AppEvent_SESSION_SOUND_CHECK(SOUND_CHECK_PLACE,
                                                  DataManager::StatisticInfo().GetSoundStateChangeCount());
}

void PopUpOptionIngame::GameExit() {
    // The confirmation is shown by its template name, so the template has to be registered before
    // the request.
    PopUpExitIngame::RegisterTemplate();
    PopupManager::Instance()->ShowPopup(PopUpExitIngame::TEMPLATE, true);
    Close();
}
