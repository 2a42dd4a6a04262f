/*
 * Turns a reward id and count into what a slot shows. Set hides the slot for an empty reward, and
 * otherwise takes the sprite from IconName and the text from CountText; both single out ids 19 to
 * 21, so a change to that range has to be made in both.
 */
#include "economy/sales/SaleRewardSlot.h"

#include "economy/RewardGrant.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

std::string SaleRewardSlot::IconName(int32_t itemId) {
    if (itemId >= 19 && itemId <= 21)
        return "icon_unlimited_life";
    // The currencies carry the top bar's icons.
    if (itemId == 1000)
        return "ui_icon_coin";
    if (itemId == 1001)
        return "ui_icon_jewel";
    if (itemId == 1002)
        return "ui_icon_battery";
    // An id without a named icon falls back to its digits: 57 would give "57".
    std::string icon = RewardGrant::IconName(itemId);
    return icon.empty() ? std::to_string(itemId) : icon;
}

std::string SaleRewardSlot::CountText(int32_t itemId, int32_t itemCount) {
    if (itemId >= 19 && itemId <= 21)
        return itemCount >= 3600 ? std::to_string(itemCount / 3600) + "h"
                                 : std::to_string(itemCount / 60) + "m";
    return "x" + std::to_string(itemCount);
}

void SaleRewardSlot::Set(int32_t itemId, int32_t itemCount) {
    engine::GameObject* go = slot.Get();
    if (!go)
        return;
    if (itemCount <= 0 || itemId <= 0) {
        go->SetActive(false);
        return;
    }
    // A slot hidden by an earlier empty reward has to be switched on again, since slots are reused
    // from package to package.
    go->SetActive(true);
    if (engine::Image* image = icon.Get())
        image->sprite = IconName(itemId);
    if (engine::Text* text = count.Get())
        text->set_text(CountText(itemId, itemCount));
}

SaleRewardSlot SaleRewardSlot::Build(engine::GameObject& parent, const std::string& name,
                                     engine::Vector2 position) {
    SaleRewardSlot made;
    engine::Image* frame = BuildImage(parent, name, "ui_reward_slot", position, {110, 130}, {1, 1, 1, 0.6f});
    made.slot = frame->gameObject();
    made.icon = BuildImage(*frame->gameObject(), "Icon", "", {0, 18}, {80, 80}, {1, 1, 1, 1});
    made.count =
        BuildText(*frame->gameObject(), "Count", "", {0, -48}, {110, 36}, 26, {0.2f, 0.16f, 0.14f, 1});
    return made;
}
