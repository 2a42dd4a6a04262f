#pragma once
// The staged opening of the level start popups: the background grows out of a line, then the
// top part, the two characters, the middle and the bottom part come in one after another. Every
// part is optional.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "framework/util/PartRef.h"

class PopupTween : public engine::Component {
public:
    // Starts the staged opening; `callback` runs as the last part starts to grow, before its
    // tween ends.
    void ShowPopup(std::function<void()> callback);

    VexaFramework::PartRef<engine::GameObject> MainBG;
    VexaFramework::PartRef<engine::GameObject> UITop;
    VexaFramework::PartRef<engine::GameObject> UiMid;
    VexaFramework::PartRef<engine::GameObject> UIBot;
    VexaFramework::PartRef<engine::GameObject> CharFemale;
    VexaFramework::PartRef<engine::GameObject> CharMale;

private:
    engine::Routine Opening(std::function<void()> callback);
};
