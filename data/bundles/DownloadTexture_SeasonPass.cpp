/*
 * Ties the cache folder of season artwork to a season id and builds the artwork's address.
 */
#include "data/bundles/DownloadTexture_SeasonPass.h"

#include "data/defines/DefineValues.h"

void DownloadTexture_SeasonPass::Init(int32_t seasonId) {
    // Set first, because PrepareFolder reads it through CurrentVersion.
    _seasonId = seasonId;
    PrepareFolder();
}

std::string DownloadTexture_SeasonPass::GetSeasonPassImageURI(int32_t id) {
    return DefineValues::S3URL() + "seasonpass_data/Image/Real/Img_SeasonPass_" + std::to_string(id) + ".png";
}
