#pragma once
// The cutscene records of an episode bundle: a cutscene is a list of spoken lines shown one per
// tap; each line names its text key, its speaker, the speaker's picture and side.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/Json.h"

enum class EnumCharacter : int32_t {
    f_default = 0,
    f_smile = 1,
    f_surprise = 2,
    m_default = 3,
    m_smile = 4,
    m_surprise = 5,
    ep1_client = 6,
    ep2_client = 7,
    ep4_client = 8,
    ep5_client = 9,
    ep6_client = 10,
    ep7_client = 11
};

struct CutsceneScript {
    // Localisation key of the spoken line.
    std::string textKey;
    // Speaker name, shown as it stands.
    std::string characterName;
    EnumCharacter type = EnumCharacter::f_default;
    // Picture key: the sprite "character_{0}" of the character atlas.
    std::string characterType;
    // 2 puts the speaker on one side, any other value on the mirrored side.
    uint8_t pos = 0;
};
NESTWELL_JSON(CutsceneScript, textKey, characterName, type, characterType, pos)

struct CutsceneDataContainer {
    int32_t cutsceneID = 0;
    // Shown one line per tap, in order.
    std::vector<CutsceneScript> cutsceneScripts;
    bool isAbleToSkip = false;

    bool IsEmpty() const { return cutsceneScripts.empty(); }
};
NESTWELL_JSON(CutsceneDataContainer, cutsceneID, cutsceneScripts, isAbleToSkip)

// The same content as a plain record.
struct CutsceneScriptContainer {
    int32_t cutsceneID = 0;
    std::vector<CutsceneScript> cutsceneInfo;
    bool isAbleToSkip = false;
};
NESTWELL_JSON(CutsceneScriptContainer, cutsceneID, cutsceneInfo, isAbleToSkip)
