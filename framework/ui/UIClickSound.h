#pragma once
// Plays a click sound whenever the button on the same object is clicked.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "framework/util/PartRef.h"

class UIClickSound : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void PlayClickSound();

    VexaFramework::PartRef<engine::Button> _targetButton;
    std::string ClickSoundName = "zk_sfx_ui_common_click";

private:
    engine::ListenerId listener_ = 0;
};
