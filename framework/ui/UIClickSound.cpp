/*
 * Hooks a sound to the button's click in Start and unhooks it in OnDestroy; the listener id links
 * the two, with 0 meaning none is held.
 */
#include "framework/ui/UIClickSound.h"

#include "engine/io/Audio.h"

void UIClickSound::Start() {
    _targetButton = GetComponent<engine::Button>();
    if (engine::Button* button = _targetButton.Get())
        listener_ = button->onClick.AddListener(this, [this] { PlayClickSound(); });
}

void UIClickSound::OnDestroy() {
    if (engine::Button* button = _targetButton.Get(); button && listener_)
        button->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void UIClickSound::PlayClickSound() {
    engine::Audio::PlaySound(ClickSoundName);
}
