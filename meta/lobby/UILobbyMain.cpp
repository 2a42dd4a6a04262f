/*
 * Builds the lobby screen and moves its parts in and out of view. Build makes the bottom bar and
 * the two side columns, connects the buttons to callbacks and sets what is visible at first. From
 * then on the show and hide functions slide the bar and the columns, and the end of the bottom
 * bar's slide switches the buttons on or off. The blueprint display wraps itself in such a hide
 * and show, and the coin effect runs as a coroutine beside them. The static functions go through
 * the current screen, or straight to a top bar when there is no screen.
 */
#include "meta/lobby/UILobbyMain.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "data/bundles/LocalizationText.h"
#include "data/records/GameOptionInfo.h"
#include "economy/sales/UISaleIcon.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "economy/seasonpass/SeasonPassSystem.h"
#include "economy/seasonpass/UISeasonPassButton.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/io/TextFormat.h"
#include "engine/render/Tweens.h"
#include "framework/effects/UICoinCollectEffect.h"
#include "framework/effects/UIEffectCanvas.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/UILoadingBlocker.h"
#include "framework/services/ObjectPool.h"
#include "meta/lobby/UILeagueButton.h"
#include "meta/lobby/UILobbyButtonColumn.h"
#include "meta/lobby/UILobbyRentButton.h"
#include "meta/lobby/UITopUIGroupInfo.h"
#include "meta/rent/RentalTimeManager.h"
#include "services/AppEventManager.h"
#include "services/offerwall/OfferwallTagOnTop.h"

using namespace VexaFramework::Popup;
using VexaFramework::Pooling::ObjectPoolExtensions;

namespace {

// An unset query counts as "no", so a feature without code behind it stays hidden. The test also
// keeps an empty std::function from being called, which would throw.
bool Ask(const std::function<bool()>& query) {
    return query && query();
}

// A side column: as wide as a button with its name, as tall as the room between the top bar and
// the bottom bar, its buttons laid out by UILobbyButtonColumn.
engine::RectTransform* Column(engine::GameObject& parent, const std::string& name, float anchorX, float x) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->SetAnchors({anchorX, 0}, {anchorX, 1});
    rt->set_pivot({0.5f, 0.5f});
    // The anchors stretch the column over its parent's full height, so the negative height is what
    // is taken off: both bars and one margin at each end.
    rt->set_sizeDelta(
        {UILobbyButtonColumn::CellWidth,
         -(UILobbyMain::TopBarHeight + UILobbyMain::BottomBarHeight + 2 * UILobbyMain::ColumnMargin)});
    // The centre moves by half the difference of the bars, which puts the column in the middle of
    // the free space. With a top bar of 100 units and a bottom bar of 220 it would stand 60 units
    // above the parent's centre.
    rt->set_anchoredPosition({x, (UILobbyMain::BottomBarHeight - UILobbyMain::TopBarHeight) / 2});
    auto* layout = go->AddComponent<UILobbyButtonColumn>();
    layout->inward = anchorX < 0.5f ? 1.f : -1.f;
    // The layout subtracts this from the current x to learn how far the column has slid, so it has
    // to be the same x the column is placed at.
    layout->restX = x;
    return rt;
}

// A round feature button of the side columns, with its name below it.
engine::Button* FeatureButton(engine::GameObject& column, const std::string& name, const std::string& label,
                              float y, engine::Color color, float x = 0) {
    // In a side column `x` and `y` are only starting values, since the layout places the shown
    // children itself. The child name "LabelBack" used below matters to that layout: it is the one
    // child counted along with a sized button's own rectangle, so under another name the pill
    // would get no room.
    engine::Button* b = BuildLabelButton(column, name, "", {x, y}, {130, 130}, color, "ui_box_round");
    // The name on a dark pill, so that it reads over any room.
    BuildImage(*b->gameObject(), "LabelBack", "ui_topbar_pill", {0, -80}, {190, 44},
               {0.16f, 0.2f, 0.32f, 0.85f})
        ->raycastTarget = false;
    BuildText(*b->gameObject(), "Label", label, {0, -80}, {200, 40}, 30, {1, 1, 1, 1})->raycastTarget = false;
    return b;
}

// Registers the coin that CoinEffect spawns by this same name. The check lets every new lobby
// screen call this again without a second registration.
void RegisterCoinFly() {
    if (engine::World::HasTemplate("FX_UICoinCollect"))
        return;
    engine::World::RegisterTemplate("FX_UICoinCollect", [](engine::GameObject& root) {
        engine::RectTransform::Ensure(&root)->set_sizeDelta({70, 70});
        engine::Image* icon = BuildImage(root, "Icon", "ui_icon_coin", {0, 0}, {70, 70}, {1, 0.8f, 0.2f, 1});
        icon->raycastTarget = false;
        root.AddComponent<UICoinCollectEffect>()->iconCoin = icon->gameObject();
    });
}

}  // namespace

// `topBar` may be null; the screen then looks for a bar that already exists in the world, and can
// also run without one. A given bar is moved under the new root, so it is part of this screen's
// tree from then on.
UILobbyMain* UILobbyMain::Build(engine::GameObject& parent, UITopUIGroupInfo* topBar,
                                std::shared_ptr<LobbyContext> lobby) {
    // A screen built outside a lobby scene is part of its bar's lobby, or of one of its own.
    if (!lobby)
        lobby = topBar ? topBar->lobby.share() : LobbyContext::Make();
    engine::GameObject* root = engine::GameObject::Create("UILobbyMain", &parent);
    engine::RectTransform* rootRect = engine::RectTransform::Ensure(root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->set_sizeDelta({0, 0});
    // The top bar belongs to the screen's tree when it is made for it.
    if (topBar)
        topBar->gameObject()->transform().SetParent(&root->transform(), false);

    // The bottom bar: the level button in the middle.
    engine::GameObject* bottom = engine::GameObject::Create("BottomObjects", root);
    engine::RectTransform* bottomRect = engine::RectTransform::Ensure(bottom);
    bottomRect->SetAnchors({0, 0}, {1, 0});
    // With pivot and anchors on the lower edge, y 0 is the resting place that SlideBottom returns
    // the bar to. The width of 0 set below is relative to the stretched anchors and so means the
    // full width of the screen.
    bottomRect->set_pivot({0.5f, 0});
    bottomRect->set_sizeDelta({0, BottomBarHeight});
    bottomRect->set_anchoredPosition({0, 0});
    engine::RectTransform* background = BuildImage(*bottom, "BottomBarBackground", "ui_bottombar_bg", {0, 0},
                                                   {0, 0}, {0.1f, 0.12f, 0.2f, 0.45f})
                                            ->rectTransform();
    background->SetAnchors({0, 0}, {1, 1});
    background->set_sizeDelta({0, 0});
    engine::Button* maxLevel =
        BuildLabelButton(*bottom, "RandomLevelButton", LocalizationText::GetText("UI_Lobby_RandomLevel"),
                         {420, 10}, {300, 130}, {0.6f, 0.45f, 0.85f, 1}, "ui_box_play");
    // The store sits at the right end of the bar, the random level beside the start button on its
    // right, the reward video on its left.
    engine::Button* store =
        BuildLabelButton(*bottom, "StoreButton", LocalizationText::GetText("UI_Lobby_Store"), {780, 10},
                         {260, 130}, {0.98f, 0.7f, 0.2f, 1}, "ui_box_label");
    // The offer wall's tag points at the store once.
    OfferwallTagOnTop::Build(*store->gameObject());
    engine::Button* rewardAd =
        BuildLabelButton(*bottom, "RewardAdButton", LocalizationText::GetText("UI_Lobby_FreeJewels"),
                         {-420, 10}, {260, 130}, {0.95f, 0.45f, 0.55f, 1}, "ui_box_label");

    // The side columns: rent, sale and piggy bank at the left; league, season pass and spin at the
    // right.
    engine::RectTransform* left = Column(*root, "LobbyLeftContentsButtons", 0, 130);
    engine::RectTransform* right = Column(*root, "LobbyRightContentsButtons", 1, -130);
    UILobbyRentButton* rent = UILobbyRentButton::Build(*left->gameObject(), {0, 160});
    rent->lobby.Set(lobby);
    engine::Button* sale =
        FeatureButton(*left->gameObject(), "SaleButton", LocalizationText::GetText("UI_Lobby_Sale"), 0,
                      {0.95f, 0.3f, 0.3f, 1});
    engine::Button* piggy =
        FeatureButton(*left->gameObject(), "PiggyBankButton", LocalizationText::GetText("UI_Lobby_PiggyBank"),
                      -160, {0.95f, 0.6f, 0.7f, 1});
    engine::Button* league =
        FeatureButton(*right->gameObject(), "LeagueButton", LocalizationText::GetText("UI_Lobby_League"), 160,
                      {0.35f, 0.55f, 0.95f, 1});
    engine::Button* season =
        FeatureButton(*right->gameObject(), "SeasonPassButton",
                      LocalizationText::GetText("UI_Lobby_SeasonPass"), 0, {0.55f, 0.35f, 0.9f, 1});
    engine::Button* spin =
        FeatureButton(*right->gameObject(), "SpinButton", LocalizationText::GetText("UI_Lobby_Spin"), -160,
                      {0.3f, 0.8f, 0.75f, 1});

    auto* main = root->AddComponent<UILobbyMain>();
    main->lobby.Set(lobby);
    lobby->mainScreen = main;
    // The rent countdown that the rent button and popup show lives with the lobby's screen.
    if (!lobby->rent)
        lobby->rent = RentalTimeManager::Instance();
    // A countdown is made here only when neither the lobby nor a running instance has one. It sits
    // on this screen's root, and Init runs before the lobby hands it to others.
    if (!lobby->rent) {
        auto* rentTime = root->AddComponent<RentalTimeManager>();
        rentTime->Init();
        lobby->rent = rentTime;
    }
    main->bottomObjects = bottomRect;
    main->lobbyLeftContentsButton = left;
    main->lobbyRightContentsButtons = right;
    main->btnMaxLevel = maxLevel;
    main->storeButton = store->gameObject();
    main->rewardAdButton = rewardAd->gameObject();
    main->rentButton = rent->gameObject();
    main->saleButton = sale->gameObject();
    main->piggyBankButton = piggy->gameObject();
    main->leagueButton = league->gameObject();
    main->leagueButtonView = UILeagueButton::Build(*league->gameObject(), lobby);
    main->seasonPassButton = season->gameObject();
    main->seasonPassButtonUI = UISeasonPassButton::Attach(*season->gameObject());
    season->onClick.AddListener(main, [main] {
        if (UISeasonPassButton* button = main->seasonPassButtonUI.Get())
            button->OnClickSeasonPassButton();
    });
    main->spinButton = spin->gameObject();
    // EnableColliders and DisableColliders reach only the buttons in this list. A new button has
    // to be added here or through AddFeatureButton, or it would stay clickable when the others are
    // switched off. The null test is for the rent button's reference, which can be empty.
    for (engine::Button* b :
         {maxLevel, store, rewardAd, rent->btnMain.Get(), sale, piggy, league, season, spin})
        if (b)
            main->buttons.emplace_back(b);
    // The callback is looked up at the click, not now, so it may be set after Build has returned.
    // Until then a click does nothing.
    maxLevel->onClick.AddListener(main, [main] {
        if (main->onRandomLevelStart)
            main->onRandomLevelStart();
    });
    rewardAd->onClick.AddListener(main, [main] {
        if (main->onRewardAd)
            main->onRewardAd();
    });
    store->onClick.AddListener(main, [main] {
        if (UITopUIGroupInfo* bar = main->topUIGroupInfo.Get())
            bar->OnOpenJewelShop();
    });
    // Found by type at creation, as the scene's bar; its blueprint button is ours to show.
    main->SetTopBar(topBar ? topBar : engine::World::Current().FindObjectOfType<UITopUIGroupInfo>());
    main->SetSaleButton();
    // League and season pass start hidden whatever their queries say; ShowObjects and
    // ShowObjectExceptTopUI bring them in through SetLeagueButton and SetSeasonPassButton.
    SetVisible(league->gameObject(), false);
    SetVisible(season->gameObject(), false);
    // Features that are not here yet stay hidden; their code decides when it comes.
    SetVisible(spin->gameObject(), Ask(main->features.isSpinOn));
    // Spin and piggy bank are asked about once, here. The show functions do not ask again, so a
    // query set or changed later has no effect until someone sets the button's visibility anew.
    SetVisible(piggy->gameObject(), Ask(main->features.canUsePiggy));
    SetVisible(rewardAd->gameObject(), false);
    main->ControlRandomLevelStartButton();
    return main;
}

// Adds a button in the look of the built-in ones and registers it, so that it is switched on and
// off together with them. In a side column the layout replaces `position` with a place of its own.
engine::Button* UILobbyMain::AddFeatureButton(engine::GameObject& column, const std::string& name,
                                              const std::string& label, engine::Vector2 position,
                                              engine::Color color) {
    engine::Button* b = FeatureButton(column, name, label, position.y, color, position.x);
    buttons.emplace_back(b);
    return b;
}

// Both columns get the obstacle, because the layout itself skips one that does not reach into its
// cells. No call to lay out is needed: the columns notice the new entry in their next LateUpdate.
// Adding the same obstacle twice changes nothing in the result.
void UILobbyMain::KeepColumnsClearOf(engine::RectTransform* obstacle) {
    if (!obstacle)
        return;
    for (engine::RectTransform* column : {lobbyLeftContentsButton.Get(), lobbyRightContentsButtons.Get()})
        if (auto* layout = column ? column->gameObject()->GetComponent<UILobbyButtonColumn>() : nullptr)
            layout->keepClear.emplace_back(obstacle);
}

void UILobbyMain::Awake() {
    // The latest screen to wake up takes this place, and an earlier one loses it.
    _instance = this;
    RegisterCoinFly();
}

// Ties the bar and the screen's lobby to each other. A null `bar` leaves the screen without one:
// the functions that use the bar then skip that step, and the blueprint button's reference becomes
// empty.
void UILobbyMain::SetTopBar(UITopUIGroupInfo* bar) {
    topUIGroupInfo = bar;
    // The bar belongs to this screen's lobby from now on.
    if (bar) {
        bar->lobby.Set(lobby.share());
        lobby->topBar = bar;
    }
    goBlutPrintButton = bar ? bar->BluePrintButton() : nullptr;
}

void UILobbyMain::SetVisible(engine::GameObject* go, bool visible) {
    if (go)
        go->SetActive(visible);
}

// Slides the bottom bar to `y` and switches the buttons when it arrives. They keep their state on
// the way: in a hide they go off at the end, in a show they come on only once the bar is in place.
void UILobbyMain::SlideBottom(float y, bool enableAtEnd) {
    engine::RectTransform* rt = bottomObjects.Get();
    // A show during a hide (or the reverse) ends the running sequence first, so that one
    // sequence moves the bar and its completion is the latest one's.
    if (inSequence.IsActive())
        inSequence.Kill(false);
    inSequence = engine::Tweens::CreateSequence();
    inSequence.SetTarget(this);
    if (rt) {
        // The tween may outlive the bar, so it holds a weak reference and does nothing once the
        // bar is gone. Its start is read from the bar's current y, so a slide that is turned round
        // goes on from where the bar stands.
        engine::WeakRef<engine::RectTransform> target(rt);
        inSequence.Insert(0, engine::Tweens::To(
                                 [target] {
                                     engine::RectTransform* r = target.Get();
                                     return r ? r->anchoredPosition().y : 0.f;
                                 },
                                 [target](float v) {
                                     if (engine::RectTransform* r = target.Get())
                                         r->set_anchoredPosition({r->anchoredPosition().x, v});
                                 },
                                 y, TweenDuration));
    }
    engine::WeakRef<UILobbyMain> self(this);
    inSequence.OnComplete([self, enableAtEnd] {
        if (UILobbyMain* main = self.Get()) {
            if (enableAtEnd)
                main->EnableColliders();
            else
                main->DisableColliders();
        }
    });
}

// `rightX` is the right column's distance from its resting place, and the left column gets the
// mirrored value; 0 brings both back. With 300 and two button columns at scale 1, which reach 216
// units inward, the right side ends at -130 + 300 + 216 = 386 and the left at -386.
void UILobbyMain::SlideColumns(float rightX) {
    auto slide = [this](engine::RectTransform* rt, float x, engine::Tween& tween) {
        if (!rt)
            return;
        // Each side has its own tween, so starting one slide ends only the earlier slide of the
        // same side.
        if (tween.IsActive())
            tween.Kill(false);
        // The columns sit inset from their screen edge; hidden they move out past it, as far
        // again as their further columns reach towards the middle.
        const bool right = rt->anchorMin().x > 0.5f;
        // These resting values have to match the x that Build gives to Column. Otherwise a show
        // would end beside the place the layout takes as the column's rest.
        const float base = right ? -130.f : 130.f;
        if (x != 0)
            if (auto* layout = rt->gameObject()->GetComponent<UILobbyButtonColumn>())
                x += right ? layout->inwardReach() : -layout->inwardReach();
        engine::WeakRef<engine::RectTransform> target(rt);
        tween = engine::Tweens::To(
                    [target] {
                        engine::RectTransform* r = target.Get();
                        return r ? r->anchoredPosition().x : 0.f;
                    },
                    [target](float v) {
                        if (engine::RectTransform* r = target.Get())
                            r->set_anchoredPosition({v, r->anchoredPosition().y});
                    },
                    base + x, TweenDuration)
                    .SetTarget(this);
    };
    slide(lobbyRightContentsButtons.Get(), rightX, _rightTween);
    slide(lobbyLeftContentsButton.Get(), -rightX, _leftTween);
}

void UILobbyMain::HideObjects() {
    SlideBottom(BottomHiddenY, false);
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->HideObjects();
    SlideColumns(ColumnHiddenX);
}

// In all-slot mode nothing is shown and the buttons keep their state, so whoever ends that mode
// has to call this again once the query says no.
void UILobbyMain::ShowObjects(bool isFirstInLobby) {
    if (Ask(features.isAllSlotModeOn))
        return;
    SlideBottom(0, true);
    bool coinEffect = false;
    // The coin check comes before the bar is shown because its result goes to the bar, negated.
    // With an effect on its way, CoinEffect later has the bar count up to the new total.
    if (isFirstInLobby)
        coinEffect = CheckAndShowCoinEffect();
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->ShowObjects(!coinEffect);
    SlideColumns(0);
    // These conditions can change while the screen is hidden, for example when a level is cleared,
    // so every show checks them again.
    ControlRandomLevelStartButton();
    SetLeagueButton(true);
    SetSeasonPassButton(true);
}

// Makes the same slides as HideObjects but leaves the top bar where it is. ShowObjectExceptTopUI
// is its counterpart.
void UILobbyMain::HideObjectExceptTopUI() {
    SlideBottom(BottomHiddenY, false);
    SlideColumns(ColumnHiddenX);
}

void UILobbyMain::ShowObjectExceptTopUI() {
    if (Ask(features.isAllSlotModeOn))
        return;
    SlideBottom(0, true);
    SlideColumns(0);
    ControlRandomLevelStartButton();
    SetLeagueButton(true);
    SetSeasonPassButton(true);
}

// Switches off the button components, not their objects, so the buttons stay in view. Hidden ones
// are switched as well, so a button that is shown later is in the same state as the rest.
void UILobbyMain::DisableColliders() {
    for (auto& b : buttons)
        if (engine::Button* button = b.Get())
            button->set_enabled(false);
}

void UILobbyMain::EnableColliders() {
    for (auto& b : buttons)
        if (engine::Button* button = b.Get())
            button->set_enabled(true);
}

// Calls are not counted: a single TopUISortingOrder_Restore switches all registered buttons on
// again, however often this was called before.
void UILobbyMain::TopUISortingOrder_UpFront() {
    DisableColliders();
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->TopUISortingOrder_UpFront();
}

void UILobbyMain::TopUISortingOrder_Restore() {
    EnableColliders();
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->TopUISortingOrder_Restore();
}

void UILobbyMain::UpdateUIInfo() {
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->UpdateInfo();
}

// When the button carries a UISaleIcon, the icon receives the answer and handles the display.
// Without one the object is simply shown or hidden.
void UILobbyMain::SetSaleButton() {
    engine::GameObject* button = saleButton.Get();
    if (UISaleIcon* icon = button ? button->GetComponent<UISaleIcon>() : nullptr)
        icon->SetSaleButton(Ask(features.isAbleToShowSale));
    else
        SetVisible(button, Ask(features.isAbleToShowSale));
}

void UILobbyMain::SetLeagueButton(bool bShow) {
    // The order matters: whether a league is going on is asked only when there is league info.
    // Passing false hides the button without asking either query.
    const bool show = bShow && Ask(features.hasLeagueInfo) && Ask(features.isLeagueOnGoing);
    if (UILeagueButton* view = leagueButtonView.Get())
        view->SetLeagueButton(show);
    else
        SetVisible(leagueButton.Get(), show);
}

void UILobbyMain::DestroyLeagueTuto() {
    if (UILeagueButton* view = leagueButtonView.Get())
        view->HideTutorialButton();
}

void UILobbyMain::SetLeagueAni(int32_t tryCount) {
    if (UILeagueButton* view = leagueButtonView.Get())
        view->SetLeagueAni(tryCount);
}

void UILobbyMain::ShowSeasonPassTuto() {
    if (UISeasonPassButton* button = seasonPassButtonUI.Get())
        button->ShowTutorialButton();
}

void UILobbyMain::SetSeasonAni() {
    SeasonPassInfo* season = SeasonPassSystem::SeasonPassInfo();
    // Without a current season there is no try count to show, so the call does nothing.
    if (UISeasonPassButton* button = seasonPassButtonUI.Get(); button && season)
        button->SetSeasonPassAni(season->GetTryCount());
}

void UILobbyMain::SetSeasonPassButton(bool bShow) {
    // Without season pass info the button is hidden and the query for a running season is not
    // asked.
    if (!Ask(features.hasSeasonPassInfo)) {
        SetVisible(seasonPassButton.Get(), false);
        return;
    }
    const bool visible = bShow && Ask(features.isSeasonPassOnGoing);
    SetVisible(seasonPassButton.Get(), visible);
    // The button's own display is updated only when it is visible; hiding needs no more than the
    // object switched off.
    if (UISeasonPassButton* button = seasonPassButtonUI.Get(); button && visible)
        button->SetSeasonPassButton(true);
}

void UILobbyMain::ControlRandomLevelStartButton() {
    const bool maxCleared = DataManager::UserInfo().IsMaxLevelCleared();
    SetVisible(btnMaxLevel ? btnMaxLevel->gameObject() : nullptr, maxCleared);
}

void UILobbyMain::SetBluePrintButton() {
    engine::GameObject* button = goBlutPrintButton.Get();
    if (!button)
        return;
    // In a special episode the button is hidden even if the episode has a blueprint.
    if (DataManager::CurrentEnteredEpisodeType() == EPISODE_TYPE::SPECIAL) {
        button->SetActive(false);
        return;
    }
    button->SetActive(Ask(features.hasBlueprint));
}

void UILobbyMain::ShowRewardAdButton() {
    SetVisible(rewardAdButton.Get(), true);
}

void UILobbyMain::HideRewardAdButton() {
    SetVisible(rewardAdButton.Get(), false);
}

void UILobbyMain::ShowCoinEffect() {
    CheckAndShowCoinEffect();
}

// Returns whether an effect was started, which ShowObjects needs to know. An amount of zero or
// less starts none.
bool UILobbyMain::CheckAndShowCoinEffect() {
    const int32_t value = DataManager::MyInfo().GetLastEarnCoinForEffect();
    if (value <= 0)
        return false;
    StartCoroutine(CoinEffect(value));
    return true;
}

engine::Routine UILobbyMain::CoinEffect(int32_t value) {
    // One coin flies for each full 100 earned, at most 20: 250 gives 2 and 5000 gives 20. Under
    // 100 none flies, but the top bar still counts up at the end.
    const int32_t count = std::min(value / 100, 20);
    co_await engine::WaitForSeconds(0.5f);
    engine::Vector3 target{};
    if (engine::GameObject* t = engine::World::Current().Find("CoinCollectEffectTarget"))
        target = t->transform().position();
    if (Ask(features.isSeasonPassVip))
        if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
            bar->ShowSeasonPassAni();
    UIEffectCanvas* effects = UIEffectCanvas::Instance();
    // Without an effect canvas the coins are spawned under this screen itself.
    engine::Transform* layer = effects ? effects->transform() : transform();
    // The coins are held weakly because the coroutine waits between spawning and moving them, and
    // one may be gone by then.
    std::vector<engine::WeakRef<UICoinCollectEffect>> flying;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(engine::Random::Range(-200, 200));
        const float y = static_cast<float>(engine::Random::Range(-200, 200));
        if (auto* fx = ObjectPoolExtensions::Spawn<UICoinCollectEffect>("FX_UICoinCollect", {}, layer)) {
            // The coins appear scattered around the layer's centre, up to 200 units away on each
            // axis, one every 0.01 s.
            fx->transform()->set_localPosition({x, y, 0});
            fx->Init();
            flying.emplace_back(fx);
        }
        co_await engine::WaitForSeconds(0.01f);
    }
    for (auto& ref : flying) {
        if (UICoinCollectEffect* fx = ref.Get())
            fx->MoveEffect(target);
        co_await engine::WaitForSeconds(0.05f);
    }
    // This wait begins after the last coin has been sent off. With 20 coins the waits add up to
    // about 3 s: 0.5 + 0.2 + 1.0 + 1.32.
    co_await engine::WaitForSeconds(1.32f);
    // The total is read only now, so coins gained or spent during the flight are in it. The count
    // assumes that `value` has already been added: with 1500 coins, 250 of them new, it runs from
    // 1250 to 1500.
    const int32_t total = DataManager::MyInfo().GetCoin();
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->PlayCoinObtainCountEffect(total - value, total);
}

void UILobbyMain::OnShowBluePrint() {
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::BluePrint);
    // The click is reported above even when nothing opens. A blueprint that is already playing, or
    // a missing `showBluePrint`, ends the call before anything is hidden.
    if (bluePrintPlaying || !showBluePrint)
        return;
    bluePrintPlaying = true;
    lobby->services.blocker().ShowLoadingBlocker(true);
    HideObjects();
    engine::WeakRef<UILobbyMain> self(this);
    // `showBluePrint` has to call back when it is done: that call leads to HideBluePrint, which
    // closes the blocker and brings the screen back.
    showBluePrint([self] {
        if (UILobbyMain* main = self.Get())
            main->HideBluePrint();
    });
}

// Undoes what both ways of showing the blueprint set up. ShowObjects gets false so that no coin
// effect starts here; in all-slot mode the objects stay hidden.
void UILobbyMain::HideBluePrint() {
    bluePrintPlaying = false;
    lobby->services.blocker().CloseLoadingBlocker();
    ShowObjects(false);
}

// `callBack` may be empty. Otherwise it runs on every path: at once when no blueprint is started,
// or after the blueprint has finished.
void UILobbyMain::OnShowBluePrintWhenEpisodeEnterEffect(std::function<void()> callBack) {
    // The entry shows the blueprint only while the server's option asks for it.
    if (!Ask(features.hasBlueprint) || !showBluePrint || GameOptionInfo::Episode_enter_blueprint_on() != 1) {
        if (callBack)
            callBack();
        return;
    }
    if (bluePrintPlaying) {
        // The blueprint already shows: the room's entry goes on rather than waiting for ever.
        if (callBack)
            callBack();
        return;
    }
    bluePrintPlaying = true;
    lobby->services.blocker().ShowLoadingBlocker(true);
    HideObjects();
    engine::WeakRef<UILobbyMain> self(this);
    // `callBack` is kept by value and runs even if this screen is gone by then, so what waits for
    // it can go on. HideBluePrint comes first, so the lobby is already returning when it runs.
    showBluePrint([self, callBack] {
        if (UILobbyMain* main = self.Get())
            main->HideBluePrint();
        if (callBack)
            callBack();
    });
}

void UILobbyMain::OnScreenShot() {
    if (onScreenShotShare)
        onScreenShotShare();
}

// Works with or without a lobby screen, for callers that do not know which is there. If neither a
// screen nor a bar is found, nothing happens.
void UILobbyMain::UpdateTopUIInfo() {
    if (UILobbyMain* main = Instance()) {
        main->UpdateUIInfo();
        return;
    }
    if (UITopUIGroupInfo* bar = UITopUIGroupInfo::Find())
        bar->UpdateInfo();
}

void UILobbyMain::UpdateCashInfo() {
    // A screen that has no bar ends the search; another bar is looked for only when there is no
    // screen at all.
    UITopUIGroupInfo* bar = Instance() ? Instance()->topUIGroupInfo.Get() : UITopUIGroupInfo::Find();
    if (bar)
        bar->UpdateCashInfo();
}

// Chooses its target as UpdateCashInfo does, and hands the amount on as it is, zero and negative
// values included.
void UILobbyMain::PlayJewelObtainEffect(int32_t obtainJewel) {
    if (UILobbyMain* main = Instance())
        main->PlayJewelObtainEffectInternal(obtainJewel);
    else if (UITopUIGroupInfo* bar = UITopUIGroupInfo::Find())
        bar->PlayJewelObtainEffect(obtainJewel);
}

// Takes the same route as PlayJewelObtainEffect, so with a screen present the effect plays on that
// screen's own bar.
void UILobbyMain::PlayBatteryObtainEffect(int32_t obtainBattery) {
    if (UILobbyMain* main = Instance())
        main->PlayBatteryObtainEffectInternal(obtainBattery);
    else if (UITopUIGroupInfo* bar = UITopUIGroupInfo::Find())
        bar->PlayBatteryObtainEffectInternal(obtainBattery);
}

void UILobbyMain::PlayJewelObtainEffectInternal(int32_t obtainJewel) {
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->PlayJewelObtainEffect(obtainJewel);
}

void UILobbyMain::PlayBatteryObtainEffectInternal(int32_t obtainBattery) {
    if (UITopUIGroupInfo* bar = topUIGroupInfo.Get())
        bar->PlayBatteryObtainEffectInternal(obtainBattery);
}
