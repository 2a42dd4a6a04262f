/*
 * Builds and fills one row of the rent list. Build creates the parts once and leaves weak
 * references to them in the item; SetData then switches those parts on or off and sets their
 * contents from a progress record. Price and lock share one spot, as do the two episode pictures,
 * and SetData shows one of each pair. The atlas is not set by Build, so it has to be assigned
 * before SetData for its pictures to be used.
 */
#include "meta/rent/RentalFeeEpisodeItem.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/util/StringUtil.h"

void RentalFeeEpisodeItem::SetData(const EpisodeProgressInfo& record) {
    // The comparison is strict: with lastEpisodeCode 12, episode 11 shows its amount, while 12 and
    // 13 show the lock.
    const bool before = record.episodeCode < DataManager::EpisodeProgress().lastEpisodeCode;
    if (engine::GameObject* lock = objLock.Get())
        lock->SetActive(!before);
    if (engine::GameObject* price = objPrice.Get())
        price->SetActive(before);
    if (engine::Text* coin = txtCoin.Get())
        coin->set_text("+" + YorlUtil::StringUtil::ToMoneyString(record.episode_rent_income));
    // Star k stands for k + 1 earned stars, so a record with 2 stars shows the first two and hides
    // the third.
    for (size_t k = 0; k < iconStars.size(); ++k)
        if (engine::Image* star = iconStars[k].Get())
            star->gameObject()->SetActive(record.episodeStars >= static_cast<int32_t>(k) + 1);
    // Episode number 2 with sub number 3 gives "RentalEp2_3". A missing atlas counts the same as a
    // missing sprite and leads to the download.
    const std::string spriteName = fmt::format("RentalEp{0}_{1}", record.episodeNo(), record.episodeSubNo());
    const bool inAtlas = atlas && atlas->HasSprite(spriteName);
    if (engine::Image* fromAtlas = dtEpisodeImageFromAtlas.Get()) {
        fromAtlas->gameObject()->SetActive(inAtlas);
        if (inAtlas)
            fromAtlas->sprite = spriteName;
    }
    if (DownloadTexture* download = dtEpisodeImage.Get()) {
        download->gameObject()->SetActive(!inAtlas);
        // The download is started only when the atlas has no picture, so rows with a bundled one
        // make no request.
        if (!inAtlas)
            download->SetImage(DownloadTexture::GetEpisodeImageURI(record.episodeCode));
    }
}

RentalFeeEpisodeItem* RentalFeeEpisodeItem::Build(engine::Transform* parent) {
    using namespace VexaFramework::Popup;
    engine::GameObject* root = engine::GameObject::Create("RentalFeeEpisodeItem", parent);
    engine::RectTransform::Ensure(root)->set_sizeDelta({900, 160});
    auto* item = root->AddComponent<RentalFeeEpisodeItem>();
    BuildImage(*root, "Panel", "ui_rent_row", {0, 0}, {900, 160}, {0.97f, 0.93f, 0.85f, 1});
    item->dtEpisodeImageFromAtlas =
        BuildImage(*root, "EpisodeImage", "", {-340, 0}, {180, 130}, engine::Color::white());
    // The downloaded picture gets its own object with the position and size of the atlas picture,
    // so the row looks the same whichever one SetData shows.
    engine::GameObject* download = engine::GameObject::Create("EpisodeImageDownload", root);
    engine::RectTransform::Ensure(download)->set_sizeDelta({180, 130});
    download->transform().set_localPosition({-340, 0, 0});
    download->AddComponent<engine::Image>();
    item->dtEpisodeImage = download->AddComponent<DownloadTexture>();
    // The stars stand 70 units apart, at x = -140, -70 and 0.
    for (int k = 0; k < 3; ++k)
        item->iconStars.emplace_back(BuildImage(*root, "Star" + std::to_string(k + 1), "ui_star_on",
                                                {-140.0f + 70.0f * static_cast<float>(k), 0}, {60, 60},
                                                {1, 0.82f, 0.2f, 1}));
    // The image has zero alpha and serves as a holder: hiding it in SetData hides the coin text
    // below it too.
    engine::Image* price = BuildImage(*root, "Price", "ui_coin_group", {260, 0}, {300, 100}, {1, 1, 1, 0});
    item->objPrice = price->gameObject();
    item->txtCoin =
        BuildText(*price->gameObject(), "Coin", "", {0, 0}, {300, 100}, 44, {0.2f, 0.16f, 0.14f, 1});
    item->objLock =
        BuildImage(*root, "Lock", "ui_lock", {260, 0}, {90, 90}, engine::Color::white())->gameObject();
    return item;
}
