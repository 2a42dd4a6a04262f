#pragma once
// The league inside a level: the slide on the level-start slide that tells how many league points
// the level is worth (for try counts 1 to 5), and the character on the level-fail popup that
// reminds the player of the points a retry can still win. Both stay hidden while no league runs.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class UIIngameLeagueSlide : public engine::Component {
public:
    // The slide, hidden, under `parent`.
    static UIIngameLeagueSlide* Build(engine::GameObject& parent);

    void Start() override;
    // The points a win of this level gives, for a level's try count `tryCount` (1 to 5).
    void ShowLeagueSlide(int32_t tryCount, int32_t leaguePoint);
    // The slide's trigger of a try count ("LeagueSlide1" .. "LeagueSlide5"), "" for any other.
    static std::string SlideTrigger(int32_t tryCount);

    VexaFramework::PartRef<engine::GameObject> LeagueSlideObject;
    VexaFramework::PartRef<engine::Text> leagueSlideText;
    VexaFramework::PartRef<engine::Animator> leagueSlideAni;
};

class UILeaguePopupCharacter : public engine::Component {
public:
    // The character, hidden, under `parent`.
    static UILeaguePopupCharacter* Build(engine::GameObject& parent);

    // Shows the character with the points at stake while a league runs and the level was tried.
    void InitLeague();

    VexaFramework::PartRef<engine::Text> LeagueOutText;
    VexaFramework::PartRef<engine::Text> LeaguePointText;
};
