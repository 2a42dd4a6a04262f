/*
 * Fits the shared picture loader to episode thumbnails by naming their cache root and version;
 * fetching, caching and showing stay in the base class.
 */
#pragma once
// Episode thumbnails: "EpisodeTexture/<Episode_thumb_ver>", addresses from GetEpisodeImageURI.
#include <cstdint>
#include <string>

#include "data/bundles/DownloadTextureBase.h"

class DownloadTexture : public DownloadTextureBase {
public:
    // <S3URL>episode_data/EpisodeSelectImages/Real/<Episode_thumb_ver>/Img_episode_<code>.jpg
    static std::string GetEpisodeImageURI(int32_t episodeCode);

protected:
    std::string RootFolder() const override { return "EpisodeTexture"; }
    int32_t CurrentVersion() const override;
};
