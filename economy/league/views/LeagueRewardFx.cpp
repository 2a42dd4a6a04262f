/*
 * Runs the reward box as a timed sequence driven by coroutines and a button pressed twice. Build
 * makes the parts and stores the context, then PopupCreated calls Setup, which copies the claimed
 * bundle into the item places and starts ShowFX. The first ClaimButton opens the box and
 * ShowButton brings the button back; the second collects the icons and closes. The flags
 * _handedToFlight and _granted are shared by the claim, close and destroy paths, so that the box
 * itself asks for the grant at most once.
 */
#include "economy/league/views/LeagueRewardFx.h"

#include <algorithm>

#include "data/bundles/LocalizationText.h"
#include "economy/league/LeagueInfo.h"
#include "economy/league/views/LeagueMemberRow.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"

using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.98f, 0.95f, 0.88f, 1};

}  // namespace

// Without a context the box gets an empty one, so _context is never null after Build, but its
// callbacks may be empty and are tested before use. Build has to run before PopupCreated, because
// Setup reads both the context and the parts made here.
LeagueRewardFx* LeagueRewardFx::Build(engine::GameObject& root, std::shared_ptr<LeagueViewContext> context) {
    engine::RectTransform* rootRect = engine::RectTransform::Ensure(&root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->set_sizeDelta({0, 0});
    auto* box = root.AddComponent<LeagueRewardFx>();
    box->_context = context ? std::move(context) : std::make_shared<LeagueViewContext>();
    box->startPos = {0, 0, 0};
    engine::GameObject* content = engine::GameObject::Create("Panel", &root);
    engine::RectTransform::Ensure(content)->set_sizeDelta({1920, 800});
    LeagueMemberRow::FitPanel(*content, 800);
    engine::GameObject& panel = *content;
    engine::Text* title = BuildText(panel, "Title", LocalizationText::GetText("League_Reward_Title"),
                                    {0, 300}, {1200, 120}, 64, kInk);
    title->gameObject()->AddComponent<engine::Animator>();
    box->textAni = title->gameObject();
    // One image is built for each box kind; ShowFX later activates only the one that matches
    // rewardType. Kind 1 sits at array index 0.
    for (int32_t k = 0; k < kBoxKinds; ++k) {
        engine::Image* image =
            BuildImage(panel, "Box" + std::to_string(k + 1), "league_box_big_" + std::to_string(k + 1),
                       {0, 60}, {360, 300}, {1, 1, 1, 1});
        box->boxAni[k] = image->gameObject()->AddComponent<engine::Animator>();
    }
    engine::GameObject* items = engine::GameObject::Create("Items", &panel);
    engine::RectTransform::Ensure(items)->set_sizeDelta({1400, 160});
    engine::RectTransform::Get(items)->set_anchoredPosition({0, -170});
    box->itemAni = items->AddComponent<engine::Animator>();
    for (int32_t k = 0; k < LeagueViewRules::kRewardPlaces; ++k) {
        // Centres the seven places 200 units apart: k = 0 gives x = -600, k = 3 gives 0 and k = 6
        // gives 600.
        const float x = -600.f + 200.f * static_cast<float>(k);
        box->itemImages[k] = BuildImage(*items, "Item" + std::to_string(k + 1), "img_ingame_item_1", {x, 20},
                                        {120, 120}, {1, 1, 1, 1});
        box->itemText[k] =
            BuildText(*items, "ItemText" + std::to_string(k + 1), "", {x, -70}, {180, 50}, 36, kInk);
    }
    engine::Button* claim =
        BuildLabelButton(panel, "ClaimButton", LocalizationText::GetText("Ingame_finale_OK"), {0, -360},
                         {360, 110}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    claim->onClick.AddListener(box, [box] { box->ClaimButton(); });
    box->ButtonObject = claim->gameObject();
    box->buttons.emplace_back(claim);
    return box;
}

void LeagueRewardFx::RegisterTemplate() {
    // A second registration changes nothing. Each popup made from the template gets its own
    // context, since Game() runs inside the builder.
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(
            NAME, [](engine::GameObject& root) { Build(root, LeagueViewContext::Game()); });
}

void LeagueRewardFx::PopupCreated() {
    DefaultPopup::PopupCreated();
    transform()->set_localPosition({0, 0, 0});
    Setup();
}

void LeagueRewardFx::Setup() {
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    // Plain pointer into the league's own data, used only during Setup; what the later steps need
    // is copied into members. Without a result or a bundle for the player, the box stays as built
    // and no animation starts.
    const auto* result = league && league->leagueRewardData ? &*league->leagueRewardData : nullptr;
    if (!result || !result->myRewardInfo)
        return;
    const auto& bundle = *result->myRewardInfo;
    // rewardType - 1 indexes boxAni, so the type is forced into 1 to 3: 0 becomes 1 and 7 becomes
    // 3.
    rewardType = std::clamp(bundle.reward_type, 1, kBoxKinds);
    _filled = LeagueViewRules::FilledPlaces(bundle);
    rewardCount = static_cast<int32_t>(_filled.size());
    const auto places = LeagueViewRules::Places(bundle);
    for (int32_t k = 0; k < LeagueViewRules::kRewardPlaces; ++k) {
        // The same test as in FilledPlaces, so the places shown here are exactly those in _filled
        // that ClaimButton flies.
        const bool filled = places[k].count > 0;
        itemImages[k]->gameObject()->SetActive(filled);
        itemText[k]->gameObject()->SetActive(filled);
        isHeartReward[k] = filled && IsHeartItem(places[k].id);
        if (!filled)
            continue;
        itemImages[k]->sprite = LeagueViewRules::RewardIconName(places[k].id);
        itemText[k]->set_text(LeagueViewRules::RewardCountText(places[k].id, places[k].count));
    }
    if (rewardCount > 0) {
        // The trigger depends on how many places are filled, not on which: rewards in places 0 and
        // 2 give "LeagueReward2".
        aniTriggerStr = "LeagueReward" + std::to_string(rewardCount);
        StartCoroutine(ShowFX());
    }
}

void LeagueRewardFx::Play(const char* sound) {
    if (_context->playSound)
        _context->playSound(sound);
}

// Hides everything first, then reveals the title and box after 0.5 s. The sounds follow at 0.9 s
// and 2.7 s, and the button returns at 3.0 s, so the box cannot be opened by its button before the
// arrival has played.
engine::Routine LeagueRewardFx::ShowFX() {
    ButtonObject->SetActive(false);
    textAni->SetActive(false);
    for (auto& b : boxAni) b->gameObject()->SetActive(false);
    itemAni->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds(0.5f);
    textAni->SetActive(true);
    boxAni[rewardType - 1]->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds(0.4f);
    Play("sfx_reward_box_appear");
    co_await engine::WaitForSeconds(1.8f);
    Play("sfx_reward_box_idle");
    co_await engine::WaitForSeconds(0.3f);
    ButtonObject->SetActive(true);
}

void LeagueRewardFx::ClaimButton() {
    // First press: the button is hidden until ShowButton restores it, and isShowItem sends the
    // next press to the claim below.
    if (!isShowItem) {
        itemAni->gameObject()->SetActive(true);
        itemAni->SetTrigger(aniTriggerStr);
        boxAni[rewardType - 1]->SetTrigger("LeagueRewardBox_Open");
        ButtonObject->SetActive(false);
        isShowItem = true;
        StartCoroutine(ShowButton());
        return;
    }
    // Stops a further press from starting a second flight, and a press after the reward was
    // already granted from flying it again.
    if (handedOn())
        return;
    _fireworks = false;
    std::vector<engine::Vector3> positions;
    std::vector<std::string> pictures;
    std::vector<bool> isLife;
    // The three lists run in parallel, one entry per filled place. Positions and sprites are read
    // before Close, while the icons are still in place.
    for (int32_t k : _filled) {
        positions.push_back(itemImages[k]->transform()->position());
        pictures.push_back(itemImages[k]->sprite);
        isLife.push_back(isHeartReward[k]);
    }
    // Has to be set before Close: OnPopupClosed and OnDestroy read it and then leave the grant to
    // the flight. When no flight callback is set, the reward is granted here instead.
    _handedToFlight = true;
    if (_context->showItemFX)
        _context->showItemFX(positions, pictures, isLife);
    else
        GrantIfNotYet();
    Close();
}

// The opening sound comes 0.3 s after the press and the button returns at 2.5 s, together with the
// fireworks.
engine::Routine LeagueRewardFx::ShowButton() {
    co_await engine::WaitForSeconds(0.3f);
    Play("sfx_reward_box_open");
    co_await engine::WaitForSeconds(2.2f);
    FireSoundLoop();
    ButtonObject->SetActive(true);
}

void LeagueRewardFx::FireSoundLoop() {
    // Keeps a second caller, such as the box's animation, from layering another sound loop over
    // the running one.
    if (_fireworks)
        return;
    _fireworks = true;
    StartCoroutine(SoundFire());
}

engine::Routine LeagueRewardFx::SoundFire() {
    static constexpr std::pair<const char*, float> kPass[] = {{"sfx_reward_firework_1", 0.25f},
                                                              {"sfx_reward_firework_2", 0.75f},
                                                              {"sfx_reward_firework_3", 0.5f},
                                                              {"sfx_reward_firework_4", 0.3f},
                                                              {"sfx_reward_firework_3", 0.7f}};
    // One pass lasts 2.5 s and repeats until the flag is cleared. The flag is tested again before
    // each sound, so after a stop nothing more plays once the current wait, at most 0.75 s, has
    // ended.
    while (_fireworks) {
        for (const auto& [sound, wait] : kPass) {
            if (!_fireworks)
                co_return;
            Play(sound);
            co_await engine::WaitForSeconds(wait);
        }
    }
}

void LeagueRewardFx::Close() {
    _fireworks = false;
    DefaultPopup::Close();
}

void LeagueRewardFx::GrantIfNotYet() {
    if (_granted)
        return;
    // Marked before the call, so that a close or destroy reached during the grant or after it does
    // not ask again.
    _granted = true;
    if (_context->grantReward)
        _context->grantReward();
}

void LeagueRewardFx::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    if (_handedToFlight)
        return;
    // Closed by the back key (or any way but the claim): the reward is the player's all the same.
    GrantIfNotYet();
    // Follows the grant, so the tier popup is requested only after the reward was asked for.
    if (_context->showPopup)
        _context->showPopup("PopUpLeagueTier");
}

// Covers a box destroyed without a close. After a normal close one of the two flags is already
// set, and this does nothing.
void LeagueRewardFx::OnDestroy() {
    if (!_handedToFlight)
        GrantIfNotYet();
    DefaultPopup::OnDestroy();
}
