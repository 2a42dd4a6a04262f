/*
 * Shows the coins of a finished level, offers to raise them once, and then hands over to
 * GameManager. Create builds the popup hidden, Show resets it, and SetCoin starts the run: the
 * piggy bank if it is in use, then the coins, then the finale and the buttons. Skip cuts straight
 * to the finale. OK, the video and the jewels all pass through ReportToServerAndClose and end in
 * FinishLevel. AlreadyGotPlusCoin guards the offers, while _extraRequested and _finished keep the
 * extra request and the level's end from running twice.
 */
#include "level/popups/PopUpLevelSuccess.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "economy/EconomyEnums.h"
#include "economy/PaymentManager.h"
#include "economy/RewardGrant.h"
#include "economy/live/ContentsData.h"
#include "economy/piggy/PiggyBankJewelObtainEffect.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/effects/IconJumpTween.h"
#include "framework/effects/NumberAutoCountEffect.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/util/GlobalFunctions.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameText.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/ui/UIIngameTopController.h"
#include "net/NetworkMessageFunctions.h"
#include "services/AppEventManager.h"
#include "services/RewardADOffer.h"
#include "services/UserADLimitInfo.h"

using VexaFramework::Network::NetworkMessageFunctions;

namespace {
const engine::Color TextColor{0.20f, 0.16f, 0.14f, 1};

// Does nothing once the object is gone, so callers need not test the reference first.
void SetActive(const engine::WeakRef<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* go = ref.Get())
        go->SetActive(active);
}
}  // namespace

// The popup is built completely and then switched off; it stays hidden until Show. Its own canvas
// with sorting order 50 places it among the other canvases independently of its parent.
PopUpLevelSuccess* PopUpLevelSuccess::Create(engine::GameObject* parent) {
    engine::GameObject* canvasObject = engine::GameObject::Create("PopUpLevelSuccess", parent);
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 50;
    auto* popup = canvasObject->AddComponent<PopUpLevelSuccess>();
    popup->Build();
    canvasObject->SetActive(false);
    return popup;
}

// Builds the whole tree once, and the order matters in places: the coin icon has to exist before
// the coin groups, which take it as their target, and the pig before the two jewel effects, which
// are given it. The button listeners come last, when everything they act on is there.
void PopUpLevelSuccess::Build() {
    using namespace VexaFramework::Popup;
    engine::GameObject& root = *gameObject();
    engine::RectTransform* rootRect = engine::RectTransform::Ensure(&root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->set_sizeDelta({0, 0});

    engine::Image* dim = BuildImage(root, "blocker", "", {0, 0}, {4000, 3000}, {0, 0, 0, 0.6f});
    blocker = engine::WeakRef<engine::GameObject>(dim->gameObject());
    engine::Image* panel =
        BuildImage(root, "Panel", "ui_popup_panel", {0, 0}, {1100, 760}, {0.98f, 0.95f, 0.88f, 1});
    engine::GameObject& body = *panel->gameObject();
    txtGreat = engine::WeakRef<engine::Text>(BuildText(body, "txtGreat",
                                                       IngameText::Get("UI_Ingame_Success_Title", "Great!"),
                                                       {0, 280}, {1000, 120}, 72, {0.90f, 0.55f, 0.10f, 1}));
    engine::Image* icon =
        BuildImage(body, "coinIcon", "ui_icon_coin", {-170, 90}, {120, 120}, engine::Color::white());
    coinIcon = engine::WeakRef<engine::GameObject>(icon->gameObject());
    engine::Text* coins = BuildText(body, "txtObtainCoin", "0", {80, 90}, {400, 140}, 96, TextColor);
    txtObtainCoin = engine::WeakRef<engine::Text>(coins);
    // The counter writes into the same text that Skip and OnExtraCoins set directly, so those two
    // have to agree with it on the final number.
    auto* counter = coins->gameObject()->AddComponent<NumberAutoCountEffect>();
    counter->targetText = VexaFramework::PartRef<engine::Text>(coins);
    autoCoinCountEffect = engine::WeakRef<NumberAutoCountEffect>(counter);

    // This image and the one for the video button are transparent containers. They take no
    // raycasts, so they cannot catch taps meant for something else.
    engine::Image* panelButtons = BuildImage(body, "buttonPanel", "", {0, -220}, {1040, 160}, {0, 0, 0, 0});
    panelButtons->raycastTarget = false;
    buttonPanel = engine::WeakRef<engine::GameObject>(panelButtons->gameObject());
    engine::GameObject& row = *panelButtons->gameObject();
    engine::Button* ok = BuildLabelButton(row, "btnOK", IngameText::Get("UI_Common_OK", "OK"), {-340, 0},
                                          {300, 120}, {0.33f, 0.55f, 0.86f, 1});
    btnOK = engine::WeakRef<engine::Button>(ok);
    engine::Image* adPanel = BuildImage(row, "ADButtonPanel", "", {0, 0}, {320, 120}, {0, 0, 0, 0});
    adPanel->raycastTarget = false;
    ADButtonPanel = engine::WeakRef<engine::GameObject>(adPanel->gameObject());
    engine::Button* ad = BuildLabelButton(*adPanel->gameObject(), "goADButton",
                                          IngameText::Get("UI_Ingame_Success_WatchAD", "Video: More Coins"),
                                          {0, 0}, {320, 120}, {0.30f, 0.70f, 0.40f, 1});
    goADButton = engine::WeakRef<engine::Button>(ad);
    engine::Image* adOff = BuildImage(*adPanel->gameObject(), "goDisabledADButton", "ui_button", {0, 0},
                                      {320, 120}, {0.55f, 0.55f, 0.55f, 1});
    BuildText(*adOff->gameObject(), "Label",
              IngameText::Get("UI_Ingame_Success_WatchAD", "Video: More Coins"), {0, 0}, {320, 120}, 40,
              engine::Color::white());
    goDisabledADButton = engine::WeakRef<engine::GameObject>(adOff->gameObject());
    adOff->gameObject()->SetActive(false);
    engine::Button* jewel =
        BuildLabelButton(row, "BtnAddCoinByJewel", IngameText::Get("UI_Ingame_Success_Jewel", "x2 Coins"),
                         {340, 0}, {300, 120}, {0.62f, 0.36f, 0.80f, 1});
    BtnAddCoinByJewel = engine::WeakRef<engine::Button>(jewel);
    txtJewelAddCoin = engine::WeakRef<engine::Text>(
        BuildText(*jewel->gameObject(), "txtJewelAddCoin", "", {0, -80}, {300, 50}, 36, TextColor));

    // The coins that fly into the coin icon: from the top bar's goals and from its moves counter
    // (both near the top left of the screen).
    auto coinGroup = [&](const char* name, engine::Vector2 anchor, engine::Vector2 position, float spread) {
        // The groups hang on the root and not on the panel, because their anchors are fractions of
        // the whole screen: {0.2, 1} is a fifth of the way along the top edge.
        engine::GameObject* group = engine::GameObject::Create(name, &root);
        engine::RectTransform* rt = engine::RectTransform::Ensure(group);
        rt->SetAnchors(anchor, anchor);
        rt->set_sizeDelta({0, 0});
        rt->set_anchoredPosition(position);
        for (int32_t i = 0; i < COINS_PER_GROUP; ++i) {
            // Centres the coins around the group's origin. With five coins and a spread of 40 the
            // offsets would be -80, -40, 0, 40 and 80. ResetCoins uses the same formula, so the
            // two have to change together.
            const float x = (static_cast<float>(i) - (COINS_PER_GROUP - 1) / 2.f) * spread;
            engine::Image* coin = BuildImage(*group, "coin" + std::to_string(i), "ui_icon_coin", {x, 0},
                                             {70, 70}, engine::Color::white());
            coin->raycastTarget = false;
            auto* jump = coin->gameObject()->AddComponent<IconJumpTween>();
            jump->DestTransforms = {coinIcon};
            // Each coin starts one gap later than the one before it, so they leave in a row and
            // not all at once. JumpCoins reads this delay back for the scaling.
            jump->Delays = {static_cast<float>(i) * COIN_JUMP_GAP};
            jump->jumpPowers = {COIN_JUMP_POWER};
            jump->Durations = {COIN_JUMP_TIME};
        }
        return engine::WeakRef<engine::GameObject>(group);
    };
    CoinEffectContainerOnGoal =
        coinGroup("CoinEffectContainerOnGoal", {0.2f, 1}, {230, -75}, GOAL_COIN_SPREAD);
    CoinEffectContainerOnMove = coinGroup("CoinEffectContainerOnMove", {0, 1}, {190, -105}, MOVE_COIN_SPREAD);
    ResetCoins(CoinEffectContainerOnGoal, GOAL_COIN_SPREAD);
    ResetCoins(CoinEffectContainerOnMove, MOVE_COIN_SPREAD);

    // The piggy bank: the pig beside the coins, its count, and the jewels that jump into it.
    engine::Image* pig =
        BuildImage(body, "pigContainer", "img_piggy_saving", {-170, 90}, {150, 130}, {0.95f, 0.6f, 0.7f, 1});
    pigContainer = engine::WeakRef<engine::GameObject>(pig->gameObject());
    // StartPiggySequence sets its trigger on this animator.
    pig->gameObject()->AddComponent<engine::Animator>();
    engine::Image* pigGlow =
        BuildImage(body, "pigEffect", "fx_piggy_glow", {-170, 90}, {200, 180}, {1, 0.9f, 0.5f, 0.5f});
    pigGlow->raycastTarget = false;
    pigEffect = engine::WeakRef<engine::GameObject>(pigGlow->gameObject());
    engine::Text* piggyCount = BuildText(body, "txtPiggyJewel", "0", {80, 90}, {400, 140}, 96, TextColor);
    txtPiggyJewel = engine::WeakRef<engine::Text>(piggyCount);
    auto* piggyCounter = piggyCount->gameObject()->AddComponent<NumberAutoCountEffect>();
    piggyCounter->targetText = VexaFramework::PartRef<engine::Text>(piggyCount);
    piggyCountEffect = engine::WeakRef<NumberAutoCountEffect>(piggyCounter);
    piggyJewelCollectEffectA = engine::WeakRef<PiggyBankJewelObtainEffect>(
        PiggyBankJewelObtainEffect::Build(body, "piggyJewelCollectEffectA", pig->gameObject(), 6));
    piggyJewelCollectEffectB = engine::WeakRef<PiggyBankJewelObtainEffect>(
        PiggyBankJewelObtainEffect::Build(body, "piggyJewelCollectEffectB", pig->gameObject(), 7));
    HidePiggy();

    // The tap-to-skip area covers the screen until the buttons come.
    engine::Image* skipArea = BuildImage(root, "TabToSkipObject", "", {0, 0}, {4000, 3000}, {0, 0, 0, 0});
    auto* skip = skipArea->gameObject()->AddComponent<engine::Button>();
    TabToSkipObject = engine::WeakRef<engine::Button>(skip);

    ok->onClick.AddListener(this, [this] { PlayCloseAnimation(); });
    ad->onClick.AddListener(this, [this] { OnShowADFor2XCoin(); });
    jewel->onClick.AddListener(this, [this] { AddCoinByJewel(); });
    skip->onClick.AddListener(this, [this] { Skip(); });
    // Both offers hang on this one value, so whichever is taken first locks the other, and a video
    // without a reward opens both again.
    AlreadyGotPlusCoin.Subscribe([this](bool) { RefreshExtraButtons(); }).AddTo(this);
}

// Has to run before SetCoin: resetting the coins kills their tweens and hides them, which would
// wipe out a sequence already under way.
void PopUpLevelSuccess::Show() {
    gameObject()->SetActive(true);
    IsSkip = false;
    WasPlayedFinaleEffect = false;
    // The dark background and the buttons stay away until PlayFinaleEffect brings them back.
    SetActive(blocker, false);
    SetActive(buttonPanel, false);
    if (engine::Button* skip = TabToSkipObject.Get())
        skip->gameObject()->SetActive(true);
    if (engine::Text* price = txtJewelAddCoin.Get())
        price->set_text(std::to_string(JEWEL_PRICE));
    SetActive(ADButtonPanel, !services->adLimits().IsLimited(SPEC_AD_ID::COIN_50_PERCENT));
    ResetCoins(CoinEffectContainerOnGoal, GOAL_COIN_SPREAD);
    ResetCoins(CoinEffectContainerOnMove, MOVE_COIN_SPREAD);
    RefreshExtraButtons();
}

void PopUpLevelSuccess::ResetCoins(const engine::WeakRef<engine::GameObject>& group, float spread) {
    engine::GameObject* container = group.Get();
    if (!container)
        return;
    engine::Transform& t = container->transform();
    for (int32_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject* coin = t.GetChild(i)->gameObject();
        // A scale tween left over from JumpCoins would go on changing the coin after the size is
        // set back below, so the tweens go first.
        engine::Tweens::KillByTarget(&coin->transform(), false);
        const float x = (static_cast<float>(i) - (COINS_PER_GROUP - 1) / 2.f) * spread;
        if (auto* rt = coin->GetComponent<engine::RectTransform>())
            rt->set_anchoredPosition({x, 0});
        // JumpCoins grows the coins to 1.2, and without this a second run would start at that
        // size.
        coin->transform().set_localScale({1, 1, 1});
        coin->SetActive(false);
    }
}

void PopUpLevelSuccess::JumpCoins(const engine::WeakRef<engine::GameObject>& group) {
    engine::GameObject* container = group.Get();
    if (!container)
        return;
    // A coin can land after the popup is gone, so the callback holds only a weak reference. The
    // coin is hidden in either case; just the sound depends on the popup.
    engine::WeakRef<PopUpLevelSuccess> self(this);
    engine::Transform& t = container->transform();
    for (int32_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject* coin = t.GetChild(i)->gameObject();
        auto* jump = coin->GetComponent<IconJumpTween>();
        if (!jump)
            continue;
        // The scaling waits as long as the coin's own jump does, so a coin grows while it flies
        // and not while it is still queueing.
        engine::Tweens::Scale(&coin->transform(), engine::Vector3{1.2f, 1.2f, 1}, COIN_JUMP_TIME)
            .SetDelay(jump->Delays.empty() ? 0.f : jump->Delays.front());
        jump->Do(
            [self](IconJumpTween* landed) {
                PopUpLevelSuccess* popup = self.Get();
                if (popup && !popup->IsSkip)
                    engine::Audio::PlaySound(COIN_SOUND);
                landed->gameObject()->SetActive(false);
            },
            nullptr);
    }
}

void PopUpLevelSuccess::RefreshExtraButtons() {
    const bool enabled = !AlreadyGotPlusCoin.Value();
    if (engine::Button* jewel = BtnAddCoinByJewel.Get())
        jewel->set_interactable(enabled);
    if (engine::Button* ad = goADButton.Get())
        ad->set_interactable(enabled);
}

void PopUpLevelSuccess::SetCoin(int32_t coins, const LevelData& level,
                                const std::optional<std::array<int32_t, 4>>&) {
    _level = level;
    // Both figures start equal. When an offer is taken, nEarnOriginCoin keeps the amount before it
    // and nEarnedCoin the raised one.
    nEarnedCoin = coins;
    nEarnOriginCoin = coins;
    // The piggy bank's jewels come first while the piggy bank is in use; otherwise the coins.
    if (services->contents().PiggyBankInfo().CanUsePiggy() && !VexaFramework::GlobalFunctions::IsOffline())
        StartPiggySequence();
    else
        StartCoinSequence();
    const bool online = !VexaFramework::GlobalFunctions::IsOffline();
    if (engine::Button* ad = goADButton.Get())
        ad->gameObject()->SetActive(online);
    SetActive(goDisabledADButton, !online);
}

// Picks the pig's animation from the savings `s`, the amount `e` added per level and the amount
// `f` needed. With 30 and 400, savings of 0 give A, 100 gives B (below 370), 380 gives C (the next
// addition reaches 400) and 400 gives D. The tests build on each other, so their order must stay.
const char* PopUpLevelSuccess::PigTrigger(int32_t s, int32_t e, int32_t f) {
    if (s <= 0)
        return "PiggyBankIngameA";
    if (s < f - e)
        return "PiggyBankIngameB";
    if (s >= 400)
        return "PiggyBankIngameD";
    return "PiggyBankIngameC";
}

// Used in three places: after building, when the coins take over, and on a skip. It hides both
// jewel effects because it does not know which one was playing.
void PopUpLevelSuccess::HidePiggy() {
    SetActive(pigContainer, false);
    SetActive(pigEffect, false);
    if (engine::Text* text = txtPiggyJewel.Get())
        text->gameObject()->SetActive(false);
    for (auto* effect : {&piggyJewelCollectEffectA, &piggyJewelCollectEffectB})
        if (PiggyBankJewelObtainEffect* e = effect->Get())
            e->gameObject()->SetActive(false);
}

void PopUpLevelSuccess::StartPiggySequence() {
    const ::PiggyBankInfo& piggy = services->contents().PiggyBankInfo();
    const auto& data = piggy.piggyBankData;
    // The pig and its number stand at the same positions as the coin icon and the coin text, so
    // the coins have to make room.
    SetActive(coinIcon, false);
    if (engine::Text* text = txtObtainCoin.Get())
        text->gameObject()->SetActive(false);
    const bool full = piggy.IsFull();
    PiggyBankJewelObtainEffect* effect = (full ? piggyJewelCollectEffectB : piggyJewelCollectEffectA).Get();
    engine::WeakRef<PopUpLevelSuccess> self(this);
    if (effect) {
        effect->gameObject()->SetActive(true);
        engine::WeakRef<PiggyBankJewelObtainEffect> shown(effect);
        // Connected before the effect is played, so that its completion cannot be missed. The
        // completion is what leads on to the coins.
        _piggyComplete = effect->COMPLETE.Connect(this, [self, shown] {
            PopUpLevelSuccess* popup = self.Get();
            if (!popup)
                return;
            popup->_piggyComplete = {};
            if (PiggyBankJewelObtainEffect* e = shown.Get())
                e->gameObject()->SetActive(false);
            // After a skip the finale has already been started, and the coins must not begin again
            // behind it.
            if (popup->IsSkip)
                return;
            popup->IdisposablePigCollectingComplete.Dispose();
            // The coins follow after a short pause. Skip disposes this timer, and the check inside
            // covers a skip that comes at the same moment.
            popup->IdisposablePigCollectingComplete =
                engine::Observable::Timer(PIGGY_TO_COINS_DELAY).Subscribe([self] {
                    if (PopUpLevelSuccess* p = self.Get(); p && !p->IsSkip) {
                        p->HidePiggy();
                        p->StartCoinSequence();
                    }
                });
            popup->IdisposablePigCollectingComplete.AddTo(popup);
        });
        if (full) {
            effect->PlayFull();
        } else {
            effect->PlayUnFull();
            piggyUnFullDisposable.Dispose();
            piggyUnFullDisposable = engine::Observable::Timer(PIGGY_FULL_SOUND_DELAY).Subscribe([] {
                engine::Audio::PlaySound("zk_sfx_piggy_full");
            });
            piggyUnFullDisposable.AddTo(this);
        }
    }
    SetActive(pigContainer, true);
    SetActive(pigEffect, true);
    const int32_t saved = data.piggySavedCoin;
    // Missing or non-positive table values fall back to 30 per level and 400 needed, so the
    // trigger and the count below work with usable numbers.
    const int32_t each = data.piggyEachCoin > 0 ? data.piggyEachCoin : 30;
    const int32_t need = data.piggyNeedCoin > 0 ? data.piggyNeedCoin : 400;
    pigTrigger = PigTrigger(saved, each, need);
    if (engine::GameObject* pig = pigContainer.Get())
        if (auto* animator = pig->GetComponent<engine::Animator>())
            animator->SetTrigger(pigTrigger);
    if (engine::Text* text = txtPiggyJewel.Get()) {
        text->gameObject()->SetActive(true);
        text->set_text(std::to_string(saved));
        // A full pig shows its number standing still. Otherwise it counts up by one addition and
        // stops at the amount needed: 100 runs to 130, but 380 runs to 400 and not to 410.
        if (!full)
            if (NumberAutoCountEffect* counter = piggyCountEffect.Get())
                counter->Play(saved, std::min(need, saved + each), PIGGY_COUNT_DURATION, nullptr);
    }
    // Without the effect there is no completion to wait for, so the coins have to start here or
    // the buttons would never come.
    if (!effect)
        StartCoinSequence();
}

void PopUpLevelSuccess::StartCoinSequence() {
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    const int32_t moves = storage ? storage->moveCount.Value() : 0;
    JumpCoins(CoinEffectContainerOnGoal);
    // The moves left turn into coins too: their coins jump while the top bar counts them down.
    if (moves > 0) {
        coinAutoDisposable.Dispose();
        // The coins for the moves leave a little after those for the goals. The timer is kept in a
        // member so that Skip can stop it before it fires.
        coinAutoDisposable = engine::Observable::Timer(MOVE_COINS_DELAY).Subscribe([this] {
            JumpCoins(CoinEffectContainerOnMove);
            if (UIIngameTopController* top = uiIngameLeftPanel.Get())
                top->DeCreaseMoveCountPerform();
        });
        coinAutoDisposable.AddTo(this);
    }
    SetActive(coinIcon, true);
    if (engine::Text* text = txtObtainCoin.Get())
        text->gameObject()->SetActive(true);
    engine::WeakRef<PopUpLevelSuccess> self(this);
    // The end of the count triggers the finale. If the counter is missing, the finale is called
    // directly, because only it brings up the buttons.
    if (NumberAutoCountEffect* counter = autoCoinCountEffect.Get())
        counter->Play(0, nEarnedCoin, COUNT_DURATION, [self] {
            if (PopUpLevelSuccess* popup = self.Get())
                popup->PlayFinaleEffect();
        });
    else
        PlayFinaleEffect();
}

void PopUpLevelSuccess::PlayFinaleEffect() {
    // Both the end of the count and Skip arrive here. Only the first call counts, so the sound
    // plays once and the buttons get one timer.
    if (WasPlayedFinaleEffect)
        return;
    WasPlayedFinaleEffect = true;
    // The skip area covers the whole screen and would take the taps meant for the buttons, so it
    // goes a second before they appear.
    if (engine::Button* skip = TabToSkipObject.Get())
        skip->gameObject()->SetActive(false);
    engine::Audio::PlaySound("zk_sfx_ui_in_finale");
    SetActive(blocker, true);
    buttonDisposable = engine::Observable::Timer(1.f).Subscribe([this] { SetActive(buttonPanel, true); });
    buttonDisposable.AddTo(this);
}

void PopUpLevelSuccess::Skip() {
    if (IsSkip)
        return;
    // Set first, because the landing coins and the piggy callbacks read it to find out that they
    // should stay quiet.
    IsSkip = true;
    // Each of these timers would start something after the skip: the coins for the moves, the
    // change from pig to coins, and the piggy sound.
    coinAutoDisposable.Dispose();
    IdisposablePigCollectingComplete.Dispose();
    piggyUnFullDisposable.Dispose();
    HidePiggy();
    for (const auto* group : {&CoinEffectContainerOnGoal, &CoinEffectContainerOnMove})
        if (engine::GameObject* container = group->Get())
            for (int32_t i = 0; i < container->transform().childCount(); ++i)
                container->transform().GetChild(i)->gameObject()->SetActive(false);
    SetActive(coinIcon, true);
    if (NumberAutoCountEffect* counter = autoCoinCountEffect.Get()) {
        // A skip during the piggy part comes before the counter was given its target by Play, so
        // the end value is set here first.
        counter->endNum = nEarnedCoin;
        counter->Skip();
    }
    if (engine::Text* text = txtObtainCoin.Get())
        text->set_text(std::to_string(nEarnedCoin));
    PlayFinaleEffect();
}

void PopUpLevelSuccess::OnShowADFor2XCoin() {
    if (AlreadyGotPlusCoin.Value() || _finished)
        return;
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        if (engine::Button* ad = goADButton.Get())
            ad->gameObject()->SetActive(false);
        SetActive(goDisabledADButton, true);
        return;
    }
    // Set before the video is requested, so that neither a second tap nor the jewel button can
    // start another offer while it runs.
    AlreadyGotPlusCoin.SetValue(true);
    if (services->adLimits().IsLimited(SPEC_AD_ID::COIN_50_PERCENT))
        return;
    engine::WeakRef<PopUpLevelSuccess> self(this);
    RewardADOffer::Request(
        Enum_AD_Type::x2_Coin,
        [self](bool rewarded) {
            PopUpLevelSuccess* popup = self.Get();
            if (!popup)
                return;
            if (!rewarded) {
                // A video without a reward gives the offer back: both buttons become usable again
                // and the coins stay as they were.
                popup->AlreadyGotPlusCoin.SetValue(false);
                return;
            }
            if (NestwellGlobalDataStorage* store = popup->services->existingLevelStore())
                store->add_50_percent = 1;
            popup->services->blocker().ShowLoadingBlocker(true);
            // The old amount is kept because the report sends it and OnExtraCoins adds the granted
            // coins to it. GetADRaisedCoin gives the new total, not the difference, as the count
            // below runs up to it.
            popup->nEarnOriginCoin = popup->nEarnedCoin;
            popup->nEarnedCoin =
                DataManager::GameInfo().gameResultCalcTable.GetADRaisedCoin(popup->nEarnOriginCoin);
            NetworkMessageFunctions::Net_ADView(VexaFramework::Network::TO_SERVER_LOG_ADID::ADD_COIN);
            popup->services->adLimits().InCreaseViewCount(SPEC_AD_ID::COIN_50_PERCENT);
            // The report goes out when the count has finished, so the player sees the raised
            // number before the level closes. Without a counter it goes out at once.
            if (NumberAutoCountEffect* counter = popup->autoCoinCountEffect.Get())
                counter->Play(popup->nEarnOriginCoin, popup->nEarnedCoin, EXTRA_COUNT_DURATION, [self] {
                    if (PopUpLevelSuccess* live = self.Get())
                        live->ReportToServerAndClose(true, false);
                });
            else
                popup->ReportToServerAndClose(true, false);
        },
        false);
}

void PopUpLevelSuccess::AddCoinByJewel() {
    if (AlreadyGotPlusCoin.Value() || _finished)
        return;
    // Checked before anything is changed, so a player with too few jewels keeps both offers. The
    // payment itself follows later, in ReportToServerAndClose.
    if (!services->payment().CheckJewel(JEWEL_PRICE))
        return;
    services->blocker().ShowLoadingBlocker(true);
    if (NestwellGlobalDataStorage* store = services->existingLevelStore())
        store->add_100_percent = 1;
    AlreadyGotPlusCoin.SetValue(true);
    nEarnOriginCoin = nEarnedCoin;
    // Shows the doubled amount ahead of the payment: 120 counts up to 240. If the payment is
    // refused, OnExtraCoins puts the display back to 120.
    nEarnedCoin = nEarnOriginCoin * 2;
    engine::WeakRef<PopUpLevelSuccess> self(this);
    if (NumberAutoCountEffect* counter = autoCoinCountEffect.Get())
        counter->Play(nEarnOriginCoin, nEarnedCoin, EXTRA_COUNT_DURATION, [self] {
            if (PopUpLevelSuccess* live = self.Get())
                live->ReportToServerAndClose(false, true);
        });
    else
        ReportToServerAndClose(false, true);
}

void PopUpLevelSuccess::PlayCloseAnimation() {
    if (_finished)
        return;
    // With the panel hidden no button can be tapped during the second before closing, and
    // IsAnswerable turns false for automatic play as well.
    SetActive(buttonPanel, false);
    engine::Observable::Timer(1.f).Subscribe([this] { Close(); }).AddTo(this);
}

void PopUpLevelSuccess::Close() {
    // The success row went out with the level-end report, built before this popup opened.
    ReportToServerAndClose(false, false);
}

// A plain close has nothing to send and finishes the level at once. With an offer taken, the level
// finishes only in OnExtraCoins, after the answer. Further calls in between are turned away by
// _extraRequested.
void PopUpLevelSuccess::ReportToServerAndClose(bool isRewarded, bool useCash) {
    if (_extraRequested || _finished)
        return;
    if (!isRewarded && !useCash) {
        FinishLevel();
        return;
    }
    _extraRequested = true;
    services->blocker().ShowLoadingBlocker(false);
    // Copied so that the request does not depend on the popup: a payment confirmed after the popup
    // is gone can still ask for its coins. The amount sent is the one before the offer.
    const int32_t gid = _level.gid;
    const int32_t coins = nEarnOriginCoin;
    engine::WeakRef<PopUpLevelSuccess> self(this);
    auto extra = [self, gid, coins, isRewarded, useCash] {
        NetworkMessageFunctions::Net_LevelEnd_ExtraCoins(
            gid, coins, isRewarded, useCash, [self, useCash](bool answered, int32_t granted) {
                if (PopUpLevelSuccess* popup = self.Get())
                    popup->OnExtraCoins(useCash, answered, granted);
            });
    };
    if (!useCash) {
        extra();
        return;
    }
    // The jewels are paid first (the server takes them with the jewel-use message and then
    // doubles the coins); a refused payment doubles nothing.
    NetworkMessageFunctions::Net_UseJewel(
        VexaFramework::Network::Enum_JewelUseType::X2Coin, JEWEL_PRICE, [self, extra](bool paid) {
            if (paid) {
                AppEventManager::AppEvent_JEWEL_CONSUMED("X2Coin", JEWEL_PRICE);
                extra();
                return;
            }
            // A refused payment takes the same way out as an answer, with nothing granted. This
            // also lifts the loading blocker and lets the level finish.
            if (PopUpLevelSuccess* popup = self.Get())
                popup->OnExtraCoins(true, false, 0);
        });
}

void PopUpLevelSuccess::OnExtraCoins(bool, bool, int32_t coins) {
    services->blocker().CloseLoadingBlocker();
    // What the server granted (or, undelivered, the figure shown) is what the player gets and
    // what the popup shows: a server that grants less than shown corrects the display.
    RewardGrant::Apply(static_cast<int32_t>(EnumGoodsServerIID::Coin), coins);
    // `coins` is the extra on top of the original amount, not the total. From 120, a grant of 120
    // shows 240 and a grant of 50 shows 170; a negative figure counts as zero.
    nEarnedCoin = nEarnOriginCoin + std::max(coins, 0);
    if (engine::Text* text = txtObtainCoin.Get())
        text->set_text(std::to_string(nEarnedCoin));
    FinishLevel();
}

void PopUpLevelSuccess::FinishLevel() {
    if (_finished)
        return;
    // Set before GameManager is called, so a call that comes back here during LevelFinish ends at
    // the check above and the level finishes once.
    _finished = true;
    _acceptPending = false;
    if (GameManager* gm = GameManager::Instance())
        gm->LevelFinish(GAME_FINISH_TYPE::DEFAULT);
}

// Automatic play may act only while the buttons are up and no offer is running. The panel's own
// switch tells the first: the finale turns it on and PlayCloseAnimation turns it off.
bool PopUpLevelSuccess::IsAnswerable() const {
    if (!gameObject()->activeInHierarchy() || _finished || _extraRequested)
        return false;
    const engine::GameObject* panel = buttonPanel.Get();
    return panel && panel->activeSelf() && !AlreadyGotPlusCoin.Value();
}

void PopUpLevelSuccess::Answer(bool acceptOffers) {
    const engine::GameObject* adPanel = ADButtonPanel.Get();
    const engine::Button* ad = goADButton.Get();
    if (acceptOffers && !_acceptPending && adPanel && adPanel->activeSelf() && ad &&
        ad->gameObject()->activeSelf()) {
        // Remembers that the video was tried. If it brings no reward, the popup becomes answerable
        // again with this still set, and the next Answer closes it instead of asking for a video
        // without end.
        _acceptPending = true;
        OnShowADFor2XCoin();
        return;
    }
    PlayCloseAnimation();
}

// Normally OnExtraCoins closes the loading blocker. A popup switched off before the answer arrives
// would leave it standing over the screen, so it is closed here too.
void PopUpLevelSuccess::OnDisable() {
    SetActive(blocker, true);
    // Also when the scene goes, services first: the blocker may be gone already.
    if (UILoadingBlocker* loading = services->existingBlocker())
        loading->CloseLoadingBlocker();
}
