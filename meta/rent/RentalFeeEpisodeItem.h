#pragma once
// One row of the rent popup: a career episode with its picture, stars and rent amount. Episodes
// before the last reached one show their amount; the last reached and later ones a lock.
#include <vector>

#include "data/bundles/DownloadTexture.h"
#include "data/bundles/EpisodeSpriteAtlas.h"
#include "data/episodes/EpisodeProgressInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RentalFeeEpisodeItem : public engine::Component {
public:
    engine::WeakRef<engine::GameObject> objLock;
    engine::WeakRef<engine::GameObject> objPrice;
    engine::WeakRef<DownloadTexture> dtEpisodeImage;
    engine::WeakRef<engine::Image> dtEpisodeImageFromAtlas;
    std::vector<engine::WeakRef<engine::Image>> iconStars;
    engine::WeakRef<engine::Text> txtCoin;
    // The rent pictures ("RentalEp{0}_{1}"); without one the episode image is downloaded.
    std::shared_ptr<const EpisodeSpriteAtlas> atlas;

    // Fills the row from a career progress record (the career's lastEpisodeCode decides the lock).
    void SetData(const EpisodeProgressInfo& record);

    // Makes a row under the parent with its parts (the rent popup's list).
    static RentalFeeEpisodeItem* Build(engine::Transform* parent);
};
