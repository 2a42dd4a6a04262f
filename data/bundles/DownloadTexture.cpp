/*
 * Supplies the address and version of episode thumbnails, both from Episode_thumb_ver, so a new
 * version changes the address and the cache folder together.
 */
#include "data/bundles/DownloadTexture.h"

#include "data/defines/DefineValues.h"
#include "data/records/GameOptionInfo.h"

std::string DownloadTexture::GetEpisodeImageURI(int32_t episodeCode) {
    return DefineValues::S3URL() + "episode_data/EpisodeSelectImages/Real/" +
           std::to_string(GameOptionInfo::Episode_thumb_ver()) + "/Img_episode_" +
           std::to_string(episodeCode) + ".jpg";
}

int32_t DownloadTexture::CurrentVersion() const {
    return GameOptionInfo::Episode_thumb_ver();
}
