#pragma once
// Season-pass artwork: "SeasonPassTexture/<season id>". The season popups call Init with the
// player's current season id before SetImage; older seasons' folders go then.
#include <cstdint>
#include <string>

#include "data/bundles/DownloadTextureBase.h"

class DownloadTexture_SeasonPass : public DownloadTextureBase {
public:
    void Init(int32_t seasonId);
    // <S3URL>seasonpass_data/Image/Real/Img_SeasonPass_<id>.png
    static std::string GetSeasonPassImageURI(int32_t id);

protected:
    std::string RootFolder() const override { return "SeasonPassTexture"; }
    int32_t CurrentVersion() const override { return _seasonId; }

private:
    int32_t _seasonId = 0;
};
