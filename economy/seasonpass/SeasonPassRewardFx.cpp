/*
 * Builds the two reward boxes and takes one claim through them. Start copies the claim waiting on
 * the season-pass service into the slots and ShowFX brings the box in; the first ClaimButton opens
 * it, the second gives the claim to the service and closes. The fireworks loop between the taps
 * ends through its handle. _collected is shared by the tap, the close and the destroy path, so
 * whichever comes first grants the claim and the later ones leave it alone.
 */
#include "economy/seasonpass/SeasonPassRewardFx.h"

#include <vector>

#include "economy/seasonpass/SeasonPassPopupParts.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

namespace {

// Both boxes share this layout. Box is the component type to add, and the parts are stored in its
// fields because the box's methods reach them there, not by name.
template <class Box>
void BuildBox(engine::GameObject& root, const char* title, engine::Color color) {
    PopupFrame frame = BuildPopupFrame(
        root,
        {.title = title, .message = "", .buttons = {}, .panelSize = {1100, 700}, .titleBarColor = color});
    auto* box = root.AddComponent<Box>();
    box->context = SeasonPassContext::OfThisRun();
    engine::GameObject& panel = *frame.panel;
    box->textAni = frame.title->gameObject()->AddComponent<engine::Animator>();
    // Both chests sit on the same spot. ShowFX hides the pair and then turns on the one at
    // rewardType - 1.
    for (int i = 0; i < 2; ++i) {
        engine::Image* chest =
            BuildImage(panel, "Box" + std::to_string(i), i == 0 ? "FX_RewardBox" : "FX_RewardBoxVip", {0, 80},
                       {320, 260}, color);
        box->boxAni[i] = chest->gameObject()->AddComponent<engine::Animator>();
    }
    engine::GameObject* reveal = engine::GameObject::Create("Items", &panel);
    engine::RectTransform::Ensure(reveal)->set_anchoredPosition({0, -110});
    box->itemAni = reveal->AddComponent<engine::Animator>();
    for (int k = 0; k < SeasonPassRewardFx::kSlots; ++k) {
        // Centres four slots 230 apart: k = 0 to 3 gives x = -345, -115, 115 and 345.
        const float x = (k - 1.5f) * 230.f;
        box->itemImages[k] =
            BuildImage(*reveal, "Item" + std::to_string(k + 1), "", {x, 20}, {150, 150}, {1, 1, 1, 1});
        box->itemText[k] = BuildText(*reveal, "ItemText" + std::to_string(k + 1), "", {x, -80}, {200, 50}, 36,
                                     {0.2f, 0.16f, 0.14f, 1});
    }
    engine::Button* tap = BuildLabelButton(panel, "TapButton", "OK", {0, -290}, {380, 100},
                                           {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    box->ButtonObject = tap->gameObject();
    box->buttons.emplace_back(tap);
    tap->onClick.AddListener(box, [box] { box->ClaimButton(); });
}

}  // namespace

void SeasonPassRewardFx::RegisterTemplate() {
    // Registers under NAME once; a repeated call finds the template and changes nothing.
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
            BuildBox<SeasonPassRewardFx>(root, "", {0.35f, 0.6f, 0.9f, 1});
        });
}

void SeasonPassVipFX::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(NAME, [](engine::GameObject& root) {
            BuildBox<SeasonPassVipFX>(root, "VIP", {0.95f, 0.75f, 0.2f, 1});
        });
}

// Packs the rewards with a positive count into the slots from the left, so slot numbers can differ
// from reward numbers. Counts 5, 0, 2, 0 put reward_1 in slot 0 and reward_3 in slot 1, set
// rewardCount to 2 and make the trigger "LeagueReward2".
bool SeasonPassRewardFx::SetRewards() {
    const std::optional<SeasonPassSystem::Reward>* reward =
        context.System() ? &context.System()->GetReceivedRewardInfo() : nullptr;
    // The pictures are hidden first, so slots the claim doesn't fill stay dark, also on the early
    // returns below.
    for (auto& image : itemImages)
        if (image.Get())
            image->gameObject()->SetActive(false);
    if (!reward || !*reward)
        return false;
    const SeasonPassSystem::Reward& r = **reward;
    const int32_t ids[kSlots] = {r.reward_1, r.reward_2, r.reward_3, r.reward_4};
    const int32_t counts[kSlots] = {r.reward_1_num, r.reward_2_num, r.reward_3_num, r.reward_4_num};
    rewardType = 1;
    rewardCount = 0;
    for (int k = 0; k < kSlots; ++k) {
        if (counts[k] <= 0)
            continue;
        const int slot = rewardCount++;
        if (engine::Image* image = itemImages[slot].Get()) {
            image->sprite = SeasonPassPopupParts::RewardImageName(ids[k], false);
            image->gameObject()->SetActive(true);
        }
        // These flags follow the slot, not the reward number, because Collect walks the slots. Ids
        // from 1000 up don't fly; ids 18 to 21 fly to the life icon and the remaining ones to the
        // play button.
        isShowNeedItem[slot] = ids[k] >= 1000;
        isHeartReward[slot] = ids[k] >= 18 && ids[k] <= 21;
        if (engine::Text* t = itemText[slot].Get())
            t->set_text(SeasonPassPopupParts::AmountText(ids[k], counts[k], 600, "x"));
    }
    // A claim without a positive count is treated like no claim: the box isn't animated.
    if (rewardCount <= 0)
        return false;
    aniTriggerStr = "LeagueReward" + std::to_string(rewardCount);
    return true;
}

void SeasonPassRewardFx::Start() {
    startPos = {0, 0, 0};
    gameObject()->transform().set_localPosition({0, 0, 0});
    // Without rewards the tap button goes too, so ClaimButton can't be pressed on an empty box.
    if (SetRewards())
        StartCoroutine(ShowFX());
    else if (engine::GameObject* tap = ButtonObject.Get())
        tap->SetActive(false);
}

// The entrance takes 3 s in total (0.5 + 0.4 + 1.8 + 0.3). The tap button returns at the very end,
// so the box can't be opened while it is still coming in.
engine::Routine SeasonPassRewardFx::ShowFX() {
    auto show = [](engine::GameObject* go, bool visible) {
        if (go)
            go->SetActive(visible);
    };
    show(ButtonObject.Get(), false);
    show(textAni.Get() ? textAni->gameObject() : nullptr, false);
    for (auto& box : boxAni) show(box.Get() ? box->gameObject() : nullptr, false);
    show(itemAni.Get() ? itemAni->gameObject() : nullptr, false);
    co_await engine::WaitForSecondsRealtime(0.5f);
    show(textAni.Get() ? textAni->gameObject() : nullptr, true);
    if (engine::Animator* box = boxAni[rewardType - 1].Get())
        box->gameObject()->SetActive(true);
    co_await engine::WaitForSecondsRealtime(0.4f);
    engine::Audio::PlaySound("sfx_reward_box_appear");
    co_await engine::WaitForSecondsRealtime(1.8f);
    engine::Audio::PlaySound("sfx_reward_box_idle");
    co_await engine::WaitForSecondsRealtime(0.3f);
    show(ButtonObject.Get(), true);
}

// isShowItem tells the two taps apart: false means the box is still shut, true means the rewards
// are out and this tap collects them.
void SeasonPassRewardFx::ClaimButton() {
    if (!isShowItem) {
        // ShowFX left the reveal object off, so it is switched on before its trigger is set.
        if (engine::Animator* reveal = itemAni.Get()) {
            reveal->gameObject()->SetActive(true);
            reveal->SetTrigger(aniTriggerStr);
        }
        if (engine::Animator* box = boxAni[rewardType - 1].Get())
            box->SetTrigger("LeagueRewardBox_Open");
        // The button stays away until ShowButton returns it 2.5 s later; otherwise a quick double
        // tap would collect before the rewards were seen.
        if (engine::GameObject* tap = ButtonObject.Get())
            tap->SetActive(false);
        isShowItem = true;
        StartCoroutine(ShowButton());
        return;
    }
    StopFireworks();
    // Collect comes before Close because it sets _collected. In the other order OnPopupClosed
    // would take the box for an uncollected one and grant the claim without the flight.
    Collect();
    Close();
}

engine::Routine SeasonPassRewardFx::ShowButton() {
    co_await engine::WaitForSecondsRealtime(0.3f);
    engine::Audio::PlaySound("sfx_reward_box_open");
    co_await engine::WaitForSecondsRealtime(2.2f);
    // The handle is kept because SoundFire doesn't end by itself.
    _fireworks = StartCoroutine(SoundFire());
    if (engine::GameObject* tap = ButtonObject.Get())
        tap->SetActive(true);
}

// One round of the five sounds lasts 2.5 s (0.25 + 0.75 + 0.5 + 0.3 + 0.7), then it starts over
// until StopFireworks.
engine::Routine SeasonPassRewardFx::SoundFire() {
    for (;;) {
        const std::pair<const char*, float> steps[] = {{"sfx_reward_firework_1", 0.25f},
                                                       {"sfx_reward_firework_2", 0.75f},
                                                       {"sfx_reward_firework_3", 0.5f},
                                                       {"sfx_reward_firework_4", 0.3f},
                                                       {"sfx_reward_firework_3", 0.7f}};
        for (const auto& [sound, wait] : steps) {
            engine::Audio::PlaySound(sound);
            co_await engine::WaitForSecondsRealtime(wait);
        }
    }
}

void SeasonPassRewardFx::StopFireworks() {
    if (_fireworks)
        StopCoroutine(_fireworks);
    // Clearing the handle makes a second call harmless: the collecting tap stops the sounds and
    // OnPopupClosed asks again.
    _fireworks = {};
}

void SeasonPassRewardFx::Collect() {
    _collected = true;
    SeasonPassSystem* system = context.System();
    if (!system)
        return;
    std::vector<engine::Vector3> positions;
    std::vector<std::string> sprites;
    std::vector<bool> hearts, skips;
    // The four lists run in step, one entry per filled slot. A lost picture still adds a zero
    // position and an empty sprite, so the flags keep their index.
    for (int k = 0; k < rewardCount && k < kSlots; ++k) {
        engine::Image* image = itemImages[k].Get();
        positions.push_back(image ? image->gameObject()->transform().position() : engine::Vector3{});
        sprites.push_back(image ? image->sprite : "");
        hearts.push_back(isHeartReward[k]);
        skips.push_back(isShowNeedItem[k]);
    }
    system->ShowItemFX(positions, sprites, hearts, skips);
}

void SeasonPassRewardFx::GrantUncollected() {
    if (context.System())
        context.System()->GrantPendingReward();
}

// The flag is set before the grant, so the OnDestroy that may follow finds the claim settled.
void SeasonPassRewardFx::OnPopupClosed() {
    StopFireworks();
    if (!_collected) {
        _collected = true;
        GrantUncollected();
    }
    DefaultPopup::OnPopupClosed();
}

// Catches a box destroyed without having been closed; after a normal close the flag is already
// set.
void SeasonPassRewardFx::OnDestroy() {
    if (!_collected) {
        _collected = true;
        GrantUncollected();
    }
    DefaultPopup::OnDestroy();
}

void SeasonPassVipFX::Collect() {
    _collected = true;
    if (context.System())
        context.System()->CollectVipBox();
}

// Leaving the VIP box untapped does the same as tapping it, so the lives cap is applied on that
// path as well.
void SeasonPassVipFX::GrantUncollected() {
    Collect();
}
