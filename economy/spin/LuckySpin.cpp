/*
 * Builds the wheel, fills its sectors from a prize table and turns it with a tween. Build comes
 * first, as SetData and Spin work on the parts it creates. SetData pairs table entries with
 * sectors by position, so the table's order decides what each sector shows. During a turn
 * LateUpdate passes the disc's angle to the ticker; when the tween completes, the ticker is
 * stopped and the caller's callback runs. The _spinning flag marks the span in which angles are
 * passed on.
 */
#include "economy/spin/LuckySpin.h"

#include <cmath>
#include <string>

#include "economy/spin/Ticker.h"
#include "engine/io/Audio.h"
#include "engine/render/Ease.h"
#include "engine/render/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/util/StringUtil.h"

using namespace VexaFramework::Popup;

const char* LuckySpinItem::IconOf(int32_t iid) {
    switch (iid) {
        case 1000:
            return "icon_coin";
        case 1001:
            return "icon_jam";
        case 1002:
            return "icon_battery";
        default:
            return "";
    }
}

void LuckySpinItem::SetData(const SpinRewardInfo& reward) {
    if (engine::Image* icon = iconReward.Get())
        icon->sprite = IconOf(reward.iid);
    if (engine::Text* amount = txtAmount.Get())
        amount->set_text(YorlUtil::StringUtil::ToMoneyString(reward.cnt));
}

LuckySpin* LuckySpin::Build(engine::GameObject& parent, engine::Vector2 position) {
    engine::GameObject* root = engine::GameObject::Create("LuckySpin", &parent);
    engine::RectTransform::Ensure(root)->set_anchoredPosition(position);
    auto* spin = root->AddComponent<LuckySpin>();
    engine::Image* disc =
        BuildImage(*root, "Wheel", "img_spin_wheel", {0, 0}, {560, 560}, {0.98f, 0.85f, 0.55f, 1});
    disc->raycastTarget = false;
    spin->wheel = disc->gameObject();
    // Sector i's centre stands at 22.5 - 45 × i degrees from the pointer at the wheel's rest, so
    // the final angle brings the drawn sector under the pointer; the pegs stand between sectors.
    const engine::Color shades[] = {{0.95f, 0.55f, 0.45f, 1}, {0.55f, 0.75f, 0.95f, 1}};
    for (int32_t i = 0; i < Sectors; ++i) {
        // Counted from the positive x axis, so 90 is the top. Sector 0 gets 112.5 and sector 1
        // gets 67.5, one on each side of the top; at radius 190 sector 0 stands at about (-73,
        // 176).
        const float degrees = 90.f + 22.5f - 45.f * static_cast<float>(i);
        const float rad = degrees * 3.14159265f / 180.f;
        engine::GameObject* sector =
            engine::GameObject::Create("Sector" + std::to_string(i + 1), disc->gameObject());
        engine::RectTransform* rt = engine::RectTransform::Ensure(sector);
        rt->set_anchoredPosition({190.f * std::cos(rad), 190.f * std::sin(rad)});
        rt->set_sizeDelta({120, 120});
        // Tilts the sector so that its upper edge faces outward: sector 0 by 22.5 degrees, sector
        // 1 by -22.5. Icon and amount are its children and tilt with it.
        sector->transform().set_localEulerAngles({0, 0, degrees - 90.f});
        engine::Image* back = BuildImage(*sector, "Back", "ui_box_round", {0, 0}, {120, 120}, shades[i % 2]);
        back->raycastTarget = false;
        auto* item = sector->AddComponent<LuckySpinItem>();
        engine::Image* icon = BuildImage(*sector, "Icon", "", {0, 18}, {70, 70}, {1, 1, 1, 1});
        icon->raycastTarget = false;
        engine::Text* amount =
            BuildText(*sector, "Amount", "", {0, -38}, {120, 40}, 30, {0.2f, 0.16f, 0.14f, 1});
        amount->raycastTarget = false;
        item->iconReward = icon;
        item->txtAmount = amount;
        // Added in loop order, so items[i] is sector i, which SetData relies on.
        spin->items.emplace_back(item);
        // Half a sector further round: 135 degrees for sector 0 and 90 for sector 1, the latter at
        // the top. The pegs are children of the disc and turn with it.
        const float pegRad = (degrees + 22.5f) * 3.14159265f / 180.f;
        BuildImage(*disc->gameObject(), "Collider" + std::to_string(i + 1), "img_spin_peg",
                   {265.f * std::cos(pegRad), 265.f * std::sin(pegRad)}, {22, 22}, {0.45f, 0.3f, 0.2f, 1})
            ->raycastTarget = false;
    }
    // Hub and pointer hang on the root, not the disc, so they stay still while the wheel turns.
    BuildImage(*root, "Hub", "img_spin_hub", {0, 0}, {110, 110}, {0.9f, 0.3f, 0.35f, 1})->raycastTarget =
        false;
    engine::Image* pointer =
        BuildImage(*root, "Ticker", "img_spin_ticker", {0, 300}, {60, 90}, {0.85f, 0.2f, 0.25f, 1});
    pointer->raycastTarget = false;
    auto* ticker = pointer->gameObject()->AddComponent<Ticker>();
    engine::GameObject* mount = engine::GameObject::Create("FireFxMount", pointer->gameObject());
    engine::RectTransform::Ensure(mount)->set_anchoredPosition({0, -40});
    ticker->fireFxMount = mount;
    spin->ticker = ticker;
    return spin;
}

void LuckySpin::SetData(const std::vector<SpinRewardInfo>& table) {
    _spinRewardTable = table;
    // Stops at the shorter of the two lists. With a table of six, sectors 7 and 8 keep what they
    // showed before, while the whole table is stored either way.
    for (size_t i = 0; i < items.size() && i < table.size(); ++i)
        if (LuckySpinItem* item = items[i].Get())
            item->SetData(table[i]);
}

void LuckySpin::Spin(int32_t index, std::function<void()> onStopped) {
    engine::GameObject* disc = wheel.Get();
    // Without a disc there is nothing to turn, but the callback still runs, since the caller
    // finishes its work there.
    if (!disc) {
        if (onStopped)
            onStopped();
        return;
    }
    engine::Audio::PlaySound("SR_Lobby_wheel_end");
    // Each turn starts from rest, so its length depends on the index alone and not on where the
    // last one ended. Index 2 ends at -1777.5 - 90 = -1867.5 degrees.
    disc->transform().set_localEulerAngles({0, 0, 0});
    if (Ticker* pointer = ticker.Get())
        pointer->Shoot(0);
    _spinning = true;
    engine::WeakRef<LuckySpin> self(this);
    _turn = engine::Tweens::LocalRotate(&disc->transform(), {0, 0, FinalAngle(index)}, SpinSeconds)
                .SetEase(engine::Ease::OutQuart)
                .OnComplete([self, onStopped] {
                    if (LuckySpin* spin = self.Get()) {
                        // Called by hand to give the ticker the final angle before it stops. It
                        // must come before the flag is cleared, or LateUpdate would return at
                        // once.
                        spin->LateUpdate();
                        spin->_spinning = false;
                        if (Ticker* pointer = spin->ticker.Get())
                            pointer->Stop();
                    }
                    // Outside the weak check, so the caller is told even when the wheel object has
                    // gone by the time the tween completes.
                    if (onStopped)
                        onStopped();
                });
}

void LuckySpin::LateUpdate() {
    if (!_spinning)
        return;
    if (engine::GameObject* disc = wheel.Get())
        if (Ticker* pointer = ticker.Get())
            pointer->OnWheelAngle(disc->transform().localEulerAngles().z);
}
