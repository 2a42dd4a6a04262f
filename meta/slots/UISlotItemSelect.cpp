/*
 * Fills the view of one variant of a slot: its icon, its price and the background for its pay
 * type. SetData first hides what an earlier variant may have left on, then switches on what the
 * new one needs. Whether a price shows depends on the current record of the entered episode kind,
 * career or special.
 */
#include "meta/slots/UISlotItemSelect.h"

#include "data/DataManager.h"
#include "data/bundles/EpisodeSpriteAtlas.h"
#include "data/episodes/DecorationItemSlot.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/StringUtil.h"

namespace {
const EpisodeProgressInfo* ShownRecord() {
    if (DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL)
        return DataManager::SpecialEpisodeProgress().CurrentEpisodeProgressInfo();
    return DataManager::EpisodeProgress().CurrentEpisodeProgressInfo();
}
}  // namespace

// With no current record the item counts as not bought, so its price is shown.
bool UISlotItemSelect::CheckPayedSlot(int32_t itemCode) const {
    const EpisodeProgressInfo* record = ShownRecord();
    return record && record->HasBoughtItem(itemCode);
}

void UISlotItemSelect::SetData(const DecorationItemSlot& slot, int32_t i) {
    for (auto& pay : goPay)
        if (engine::GameObject* g = pay.Get())
            g->SetActive(false);
    for (auto& bg : goPayBG)
        if (engine::GameObject* g = bg.Get())
            g->SetActive(false);
    const std::optional<int32_t> item = slot.GetItemID(i);
    if (engine::Image* icon = iconProp.Get()) {
        // Cleared first, so a missing variant, atlas or sprite leaves the icon empty instead of
        // showing the previous one. Item 1203 would look up the sprite "1203_icon".
        icon->sprite.clear();
        if (item && slot.episodeAtlas)
            if (auto sprite = slot.episodeAtlas->GetSprite(std::to_string(*item) + "_icon"))
                icon->sprite = *sprite;
    }
    if (!item)
        return;
    // The pay type doubles as the index into goPay and txtPriceByPayType, so each use is checked
    // against its own array's size.
    const int32_t payType = static_cast<int32_t>(slot.GetPayType(i));
    if (!CheckPayedSlot(*item)) {
        if (payType >= 0 && payType < static_cast<int32_t>(goPay.size()))
            if (engine::GameObject* g = goPay[static_cast<size_t>(payType)].Get())
                g->SetActive(true);
        if (payType >= 0 && payType < static_cast<int32_t>(txtPriceByPayType.size()))
            if (engine::Text* t = txtPriceByPayType[static_cast<size_t>(payType)].Get())
                t->set_text(slot.GetPayType(i) == EnumSlotPayType::AD
                                ? std::string("AD")
                                : YorlUtil::StringUtil::ToMoneyString(slot.GetPrice(i)));
    }
    // This stands outside the bought test, so a Jewel or AD variant keeps its background after
    // purchase. goPayBG is shifted by one: a pay type of 2 uses goPay[2] but goPayBG[1]. A type of
    // 0 would wrap to a huge unsigned index and fail the size check.
    const bool withBackground = payType == static_cast<int32_t>(EnumSlotPayType::Jewel) ||
                                payType == static_cast<int32_t>(EnumSlotPayType::AD);
    if (withBackground && static_cast<size_t>(payType - 1) < goPayBG.size())
        if (engine::GameObject* g = goPayBG[static_cast<size_t>(payType - 1)].Get())
            g->SetActive(true);
}
