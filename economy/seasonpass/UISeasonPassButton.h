#pragma once
// The season pass's button on the lobby screen: the season's time left (once a second from the
// service), the track when pressed, a tutorial pointer while the first reward waits, the medal
// animation when won levels' points are added in the lobby (then the track opens when a reached
// step's free reward is unclaimed, the last step included), and, when the season's time has run
// out, the season's end popup once per lobby visit with a new season request.
#include <cstdint>

#include "economy/seasonpass/SeasonPassContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class UISeasonPassButton : public engine::Component {
public:
    // Adds the button's parts (time text, pointer, animator, own canvas) to the lobby's button
    // object and answers the component; its click is the caller's to route here.
    static UISeasonPassButton* Attach(engine::GameObject& button);

    void OnDestroy() override;

    void SetSeasonPassButton(bool bShow);
    void SetSeasonPassTimeText(int32_t time);
    void ShowTutorialButton();
    void HideTutorialButton();
    void SetSeasonPassAni(int32_t index);
    void OnClickSeasonPassButton();
    // The step whose free reward waits for the player's points (reached, below the next step's
    // threshold, unclaimed; the last step when its threshold is reached), or 0.
    static int32_t StepToOpen(const SeasonPassInfo& season);

    SeasonPassContext context;
    VexaFramework::PartRef<engine::Animator> SeasonPassButtonAni;
    VexaFramework::PartRef<engine::Text> SeasonPassTimeText;
    VexaFramework::PartRef<engine::GameObject> SeasonPassButtonTutorial;
    VexaFramework::PartRef<engine::Canvas> buttonCanvas;
    bool isCheckNeed = false;

private:
    engine::Routine CheckTrack();
};
