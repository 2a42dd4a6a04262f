/*
 * Builds the top bar in code, keeps its counts current and runs its slides, raises and obtain
 * effects. Build makes the parts and hands them to the component, whose Awake has already run by
 * then, so the first state is set at the end of Build. UpdateInfo reads the balances from
 * DataManager, and the count-up effects finish with that same call, so the bar settles on the live
 * values. Popups raise and restore the bar through the static TopUI calls, directly or by the
 * hooks set in Awake; the lobby screen does the work when there is one, otherwise the bar found in
 * the scene.
 */
#include "meta/lobby/UITopUIGroupInfo.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "economy/CurrencyDisplayHooks.h"
#include "economy/PaymentManager.h"
#include "economy/sales/SalesContext.h"
#include "economy/sales/UISaleIcon.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "framework/effects/UIBatteryCollectEffect.h"
#include "framework/effects/UIEffectCanvas.h"
#include "framework/effects/UIJewelCollectEffect.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/services/ObjectPool.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/lobby/UILobbyMain.h"
#include "meta/popups/OptionPopup.h"
#include "services/AppEventManager.h"

using namespace VexaFramework::Popup;
using VexaFramework::Pooling::ObjectPoolExtensions;

namespace {

const engine::Color kInk{1, 1, 1, 1};
const engine::Color kPill{0.16f, 0.2f, 0.32f, 0.85f};

// Both anchors sit at the parent's centre, so x counts from the middle of the bar: -700 lies to
// the left and 790 to the right. The height is fixed at 100.
engine::RectTransform* TopAnchored(engine::GameObject& parent, const std::string& name, float x,
                                   float width) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->set_sizeDelta({width, 100});
    rt->set_anchoredPosition({x, 0});
    return rt;
}

// A pill with an icon at its left and a count in it, as every currency of the bar has.
engine::Text* CurrencyPill(engine::GameObject& parent, const std::string& name, float x,
                           const std::string& icon, engine::Color iconColor, engine::Image** iconOut) {
    // The count text is the return value because the bar writes to it all the time; the icon goes
    // out through iconOut, which may be null when the caller has no use for it.
    engine::RectTransform* group = TopAnchored(parent, name, x, 300);
    BuildImage(*group->gameObject(), "Pill", "ui_topbar_pill", {20, 0}, {260, 76}, kPill);
    engine::Image* image = BuildImage(*group->gameObject(), "Icon", icon, {-120, 0}, {96, 96}, iconColor);
    if (iconOut)
        *iconOut = image;
    return BuildText(*group->gameObject(), "Count", "0", {30, 0}, {180, 70}, 44, kInk);
}

// The flying jewel and battery icons, pooled by template name.
template <class Effect>
void RegisterFlyTemplate(const char* name, const char* sprite, engine::Color color) {
    // Every bar's Awake comes through here, so a name that is already registered is left as it is.
    if (engine::World::HasTemplate(name))
        return;
    // The lambda keeps the bare sprite pointer and runs later, at each build of the template.
    // Callers must therefore pass text that lives as long as the program, as the string literals
    // in Awake do.
    engine::World::RegisterTemplate(name, [sprite, color](engine::GameObject& root) {
        engine::RectTransform::Ensure(&root)->set_sizeDelta({80, 80});
        engine::Image* icon = BuildImage(root, "Icon", sprite, {0, 0}, {80, 80}, color);
        // The icons fly across the screen above other controls and must not catch taps meant for
        // them.
        icon->raycastTarget = false;
        auto* fx = root.AddComponent<Effect>();
        // The two effect classes name their icon field differently, so the choice has to be made
        // at compile time; a plain if would not compile for either class.
        if constexpr (std::is_same_v<Effect, UIJewelCollectEffect>)
            fx->iconJewel = icon->gameObject();
        else
            fx->iconBattery = icon->gameObject();
    });
}

}  // namespace

UITopUIGroupInfo* UITopUIGroupInfo::Build(engine::GameObject& parent, std::shared_ptr<LobbyContext> lobby) {
    engine::GameObject* root = engine::GameObject::Create("UITopUIGroupInfo", &parent);
    engine::RectTransform* rootRect = engine::RectTransform::Ensure(root);
    // Anchors at opposite corners with a zero size difference make the root fill its parent at any
    // screen size.
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->set_sizeDelta({0, 0});

    engine::GameObject* top = engine::GameObject::Create("TopObjects", root);
    engine::RectTransform* topRect = engine::RectTransform::Ensure(top);
    // The bar spans the full width and hangs from the top edge by its pivot, 150 high. At y 0 it
    // is fully in view, and a positive y moves it up and out.
    topRect->SetAnchors({0, 1}, {1, 1});
    topRect->set_pivot({0.5f, 1});
    topRect->set_sizeDelta({0, 150});
    topRect->set_anchoredPosition({0, 0});
    auto* canvas = top->AddComponent<engine::Canvas>();
    // Without its own sorting the nested canvas would follow its parent, and the raise in
    // TopUISortingOrder_UpFront would have no effect.
    canvas->overrideSorting = true;
    engine::RectTransform* background =
        BuildImage(*top, "TopBarBackground", "ui_topbar_bg", {0, 0}, {0, 0}, {0.1f, 0.12f, 0.2f, 0.55f})
            ->rectTransform();
    background->SetAnchors({0, 0}, {1, 1});
    background->set_sizeDelta({0, 0});

    auto* bar = root->AddComponent<UITopUIGroupInfo>();
    // The link goes both ways: the bar reaches the services and the main screen through the lobby,
    // and the lobby finds the bar through topBar.
    if (lobby) {
        bar->lobby.Set(lobby);
        lobby->topBar = bar;
    }
    bar->topObjects = topRect;
    bar->topUICanvas = canvas;

    // Lives: the heart with its count, the timer beside it, the add button at zero lives.
    engine::RectTransform* life = TopAnchored(*top, "LifeGroup", -700, 420);
    BuildImage(*life->gameObject(), "Pill", "ui_topbar_pill", {40, 0}, {340, 76}, kPill);
    engine::Image* heart = BuildImage(*life->gameObject(), "HeartIcon", "ui_icon_heart", {-140, 0},
                                      {110, 100}, {0.93f, 0.3f, 0.35f, 1});
    engine::Text* heartText = BuildText(*heart->gameObject(), "LifeCount", "5", {0, 0}, {100, 80}, 46, kInk);
    engine::Image* unlimited = BuildImage(*heart->gameObject(), "UnlimitedIcon", "ui_icon_unlimited", {0, 0},
                                          {70, 70}, {1, 0.85f, 0.3f, 1});
    unlimited->gameObject()->SetActive(false);
    engine::Text* timeText = BuildText(*life->gameObject(), "LifeTime", "", {50, 0}, {220, 70}, 40, kInk);
    engine::Button* addLife = BuildLabelButton(*life->gameObject(), "AddLifeButton", "+", {190, 0}, {70, 70},
                                               {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    addLife->gameObject()->SetActive(false);
    auto* timer = life->gameObject()->AddComponent<UILifeTimer>();
    timer->textLifeCount = heartText;
    timer->textTime = timeText;
    timer->addLifeButton = addLife;
    timer->addLifeButtonObject = addLife->gameObject();
    timer->unlimitedIcon = unlimited->gameObject();
    addLife->onClick.AddListener(timer, [timer] { timer->OnAddLifeButton(); });
    bar->lifeTimer = timer;
    bar->heartCount = heartText;

    engine::Image* coinIcon = nullptr;
    engine::Image* jewelIcon = nullptr;
    engine::Image* batteryIcon = nullptr;
    bar->coinCount = CurrencyPill(*top, "CoinGroup", -250, "ui_icon_coin", {1, 0.8f, 0.2f, 1}, &coinIcon);
    bar->cashCount =
        CurrencyPill(*top, "JewelGroup", 130, "ui_icon_jewel", {0.4f, 0.85f, 0.95f, 1}, &jewelIcon);
    bar->batteryCount =
        CurrencyPill(*top, "BatteryGroup", 510, "ui_icon_battery", {0.55f, 0.9f, 0.4f, 1}, &batteryIcon);
    bar->cashIcon = jewelIcon;
    bar->batteryIcon = batteryIcon;
    // Each currency text carries its own counter on the same object, which is where Counter looks
    // for it. The heart count gets none, since lives are never counted up here.
    for (engine::Text* t : {bar->coinCount.Get(), bar->cashCount.Get(), bar->batteryCount.Get()})
        t->gameObject()->AddComponent<NumberAutoCountEffect>()->targetText = t;
    engine::GameObject* coinTarget =
        engine::GameObject::Create("CoinCollectEffectTarget", coinIcon->gameObject());
    engine::RectTransform::Ensure(coinTarget);

    // The store button sits on the jewel pill; the option area at the right end.
    engine::Button* store =
        BuildLabelButton(*bar->cashCount->gameObject()->transform().parent()->gameObject(), "StoreButton",
                         "+", {150, 0}, {70, 70}, {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    store->onClick.AddListener(bar, [bar] { bar->OnOpenJewelShop(); });
    bar->storeButton = store;
    engine::RectTransform* options = TopAnchored(*top, "OptionArea", 790, 240);
    engine::Button* option = BuildLabelButton(*options->gameObject(), "OptionButton", "", {60, 0}, {96, 96},
                                              {0.8f, 0.82f, 0.88f, 1}, "ui_icon_option");
    option->onClick.AddListener(bar, [bar] { bar->OnOptionButton(); });
    engine::Button* capture = BuildLabelButton(*options->gameObject(), "CaptureButton", "", {-60, 0},
                                               {96, 96}, {0.8f, 0.82f, 0.88f, 1}, "ui_icon_capture");
    capture->onClick.AddListener(bar, [bar] { bar->OnScreenShot(); });
    capture->gameObject()->SetActive(false);
    bar->btnCapture = capture;
    // The whole area is listed, not the single buttons, so one switch in ShowOnlyMainInfo hides
    // option and capture together while the capture button keeps its own active state.
    bar->goOptionButton.emplace_back(options->gameObject());

    engine::Button* blueprint = BuildLabelButton(*top, "BlueprintButton", "", {700, -130}, {96, 96},
                                                 {0.3f, 0.5f, 0.9f, 1}, "ui_icon_blueprint");
    blueprint->onClick.AddListener(bar, [bar] { bar->OnShowBluePrint(); });
    bar->blueprintButton = blueprint;
    // The sale's tag hangs under the jewel store's button, the way to the sale's jewels.
    engine::Image* sale = BuildImage(*store->gameObject(), "SaleTag", "ui_badge_sale", {0, -48}, {104, 40},
                                     {0.95f, 0.3f, 0.3f, 1});
    // The tag is a child of the store button, so it would cover part of it; with raycasts off, a
    // tap on the tag still reaches the button.
    bar->saleTag = sale->gameObject();
    sale->raycastTarget = false;
    // The sale's countdown on the tag.
    auto* saleIcon = sale->gameObject()->AddComponent<UISaleIcon>();
    saleIcon->context = SalesContext::Live();
    engine::Text* saleTime = BuildText(*sale->gameObject(), "Time", "", {0, 0}, {96, 36}, 22, {1, 1, 1, 1});
    saleTime->raycastTarget = false;
    // The countdown's length varies, so the font shrinks from 22 down to 10 at the least to stay
    // inside the tag.
    saleTime->resizeTextForBestFit = true;
    saleTime->resizeTextMinSize = 10;
    saleTime->resizeTextMaxSize = 22;
    saleIcon->timeText = saleTime;
    engine::Image* vip = BuildImage(*top, "SeasonPassVipAni", "FX_CoinCollect_Bonus", {-250, -100}, {200, 80},
                                    {1, 0.85f, 0.3f, 1});
    vip->gameObject()->AddComponent<engine::Animator>();
    bar->SeasonPassVipAni = vip->gameObject();

    // These are the buttons that ShowOnlyMainInfo switches off while the bar is raised. A button
    // added to the bar later has to be listed here too, or it stays usable over a popup.
    for (engine::Button* b : {addLife, store, option, capture, blueprint}) bar->buttons.emplace_back(b);
    // Awake ran when the component was added, before the parts existed: hide them now.
    blueprint->gameObject()->SetActive(false);
    vip->gameObject()->SetActive(false);
    // The tag and the texts must be assigned before these two calls, since both skip parts that
    // are not set.
    bar->InitSaleTag();
    bar->UpdateInfo();
    return bar;
}

// The instance is a weak reference set in Awake; when it is empty, the current world is searched,
// and the result may still be nullptr.
UITopUIGroupInfo* UITopUIGroupInfo::Find() {
    if (UITopUIGroupInfo* bar = Instance())
        return bar;
    return engine::World::Current().FindObjectOfType<UITopUIGroupInfo>();
}

// The newest bar becomes the instance. On a bar made by Build the two references below are still
// empty here, so the hiding takes effect only where the parts were assigned before Awake.
void UITopUIGroupInfo::Awake() {
    _instance = this;
    if (engine::GameObject* vip = SeasonPassVipAni.Get())
        vip->SetActive(false);
    if (engine::Button* b = blueprintButton.Get())
        b->gameObject()->SetActive(false);
    RegisterFlyTemplate<UIJewelCollectEffect>("FX_UIJewelCollect", "ui_icon_jewel", {0.4f, 0.85f, 0.95f, 1});
    RegisterFlyTemplate<UIBatteryCollectEffect>("FX_UIBatteryCollect", "ui_icon_battery",
                                                {0.55f, 0.9f, 0.4f, 1});
    // The economy's popups reach the currency display through these, in every scene with a bar.
    if (CurrencyDisplayHooks* hooks = CurrencyDisplayHooks::Instance()) {
        // None of the hooks captures this bar. They look up the lobby or the bar when called, so
        // they stay valid after the bar is gone, and a later bar's Awake simply sets them again.
        hooks->topUIUpFront = [] { TopUI_UpFront(); };
        hooks->topUIRestore = [] { TopUI_Restore(); };
        hooks->updateTopUIInfo = [] { UILobbyMain::UpdateTopUIInfo(); };
        hooks->showCoinEffect = [] {
            if (UILobbyMain* lobby = UILobbyMain::Instance())
                lobby->ShowCoinEffect();
        };
        hooks->playJewelObtainEffect = [](int32_t amount) { UILobbyMain::PlayJewelObtainEffect(amount); };
        hooks->playBatteryObtainEffect = [](int32_t amount) { UILobbyMain::PlayBatteryObtainEffect(amount); };
    }
}

void UITopUIGroupInfo::InitTopUI() {
    if (UILifeTimer* timer = lifeTimer.Get())
        timer->InitLifeTimer();
}

// Writes the balances at once, without counting. The life count comes from
// DataManager::UserInfo(), the currencies from MyInfo(). Each text is skipped when its part is not
// there.
void UITopUIGroupInfo::UpdateInfo() {
    const UserInfo& me = DataManager::MyInfo();
    if (engine::Text* t = heartCount.Get())
        t->set_text(std::to_string(DataManager::UserInfo().lifeData.life_count));
    if (engine::Text* t = coinCount.Get())
        t->set_text(std::to_string(me.GetCoin()));
    if (engine::Text* t = batteryCount.Get())
        t->set_text(std::to_string(me.GetBattery()));
    UpdateCashInfo();
}

void UITopUIGroupInfo::UpdateCashInfo() {
    if (engine::Text* t = cashCount.Get())
        t->set_text(std::to_string(DataManager::MyInfo().GetCash()));
}

// Moves the bar vertically over TweenDuration, starting from wherever it is now, so a show in the
// middle of a hide turns back without a jump.
void UITopUIGroupInfo::SlideTo(float y) {
    engine::RectTransform* rt = topObjects.Get();
    if (!rt)
        return;
    // Two live slides would both write y on each step, so the running one has to end before the
    // next starts.
    if (_slide.IsActive())
        _slide.Kill(false);
    // The tween may outlive the bar's objects, so it holds a weak reference and each step does
    // nothing once the target is gone.
    engine::WeakRef<engine::RectTransform> target(rt);
    _slide = engine::Tweens::To(
                 [target] {
                     engine::RectTransform* r = target.Get();
                     return r ? r->anchoredPosition().y : 0.f;
                 },
                 [target](float v) {
                     if (engine::RectTransform* r = target.Get())
                         r->set_anchoredPosition({r->anchoredPosition().x, v});
                 },
                 y, TweenDuration)
                 .SetTarget(this);
}

// The counts are refreshed as the slide begins, so the bar does not come in with old numbers.
void UITopUIGroupInfo::ShowObjects(bool updateInfo) {
    SlideTo(0);
    if (updateInfo)
        UpdateInfo();
}

// At y 270 the bar's lower edge is 120 above the top of the screen (270 less its height of 150),
// which leaves room for what hangs below the bar.
void UITopUIGroupInfo::HideObjects() {
    SlideTo(MoveSize);
}

// A slide still under way would overwrite the position set here, so it is ended first.
void UITopUIGroupInfo::PlaceOut() {
    if (_slide.IsActive())
        _slide.Kill(false);
    if (engine::RectTransform* rt = topObjects.Get())
        rt->set_anchoredPosition({rt->anchoredPosition().x, MoveSize});
}

void UITopUIGroupInfo::TopUISortingOrder_UpFront() {
    // The resting order is read once, before the first raise. Reading it at each raise would take
    // a raised value for the resting one: from 5, two raises would give 105 and then 205, and a
    // restore would leave 105. As it is, both give 105 and one restore returns to 5.
    if (!_canvasCaptured) {
        if (engine::Canvas* c = topUICanvas.Get())
            defaultSortingOrder = c->sortingOrder;
        _canvasCaptured = true;
    }
    // Raises do not nest: every raise sets the same order.
    if (engine::Canvas* c = topUICanvas.Get())
        c->sortingOrder = defaultSortingOrder + RaiseOrder;
    _raised = true;
    ShowOnlyMainInfo(true);
}

void UITopUIGroupInfo::TopUISortingOrder_Restore() {
    // Before any raise there is nothing to undo but the option area and the buttons.
    if (_canvasCaptured)
        if (engine::Canvas* c = topUICanvas.Get())
            c->sortingOrder = defaultSortingOrder;
    _raised = false;
    ShowOnlyMainInfo(false);
}

// True leaves the lives and currencies on view but hides the option area and disables the listed
// buttons, which stay visible; false brings both back. It sets states outright, so repeated calls
// do no harm.
void UITopUIGroupInfo::ShowOnlyMainInfo(bool bSet) {
    for (auto& go : goOptionButton)
        if (engine::GameObject* g = go.Get())
            g->SetActive(!bSet);
    for (auto& b : buttons)
        if (engine::Button* button = b.Get())
            button->set_enabled(!bSet);
}

// Gives nullptr for a missing text as well as for a text without a counter, so callers need a
// single check.
NumberAutoCountEffect* UITopUIGroupInfo::Counter(engine::Text* text) {
    return text ? text->gameObject()->GetComponent<NumberAutoCountEffect>() : nullptr;
}

// Shows the old total first, then counts to the new one in half a second. The closing UpdateInfo
// puts in the live balance, which may have changed while the count ran.
void UITopUIGroupInfo::PlayCoinObtainCountEffect(int32_t prevCoin, int32_t totalCoin) {
    engine::Text* text = coinCount.Get();
    if (!text)
        return;
    text->set_text(std::to_string(prevCoin));
    engine::WeakRef<UITopUIGroupInfo> self(this);
    if (NumberAutoCountEffect* counter = Counter(text))
        counter->Play(prevCoin, totalCoin, 0.5f, [self] {
            if (UITopUIGroupInfo* bar = self.Get())
                bar->UpdateInfo();
        });
}

void UITopUIGroupInfo::PlayJewelObtainEffect(int32_t obtainAmount) {
    if (obtainAmount <= 0)
        return;
    // The fly-in reckons its starting number by subtracting the amount from the balance, so the
    // amount must already be credited when this is called.
    StartCoroutine(FlyIn(FlyKind::Jewel, obtainAmount));
}

void UITopUIGroupInfo::PlayBatteryObtainEffectInternal(int32_t amount) {
    if (amount <= 0)
        return;
    StartCoroutine(FlyIn(FlyKind::Battery, amount));
}

// Holds back for a second, scatters the icons, sends them to the bar's icon one after another and
// then counts the text up. With 15 jewels just credited and a balance of 120, start is 105, 10
// icons fly, and the text counts from 105 to 120.
engine::Routine UITopUIGroupInfo::FlyIn(FlyKind kind, int32_t amount) {
    const bool jewel = kind == FlyKind::Jewel;
    const UserInfo& me = DataManager::MyInfo();
    // Taken before the first wait, so a balance that changes during the flight does not shift the
    // range of the count.
    const int32_t start = (jewel ? me.GetCash() : me.GetBattery()) - amount;
    // One icon per unit, but never more than 10, which also bounds how long the two loops take.
    const int32_t count = std::min(amount, 10);
    co_await engine::WaitForSeconds(1.f);
    // The effect canvas is preferred as the layer; without one the icons are placed under the bar
    // itself.
    UIEffectCanvas* effects = UIEffectCanvas::Instance();
    engine::Transform* layer = effects ? effects->transform() : transform();
    // The waits span many frames in which an icon can go away, so weak references are kept and
    // checked again before the move.
    std::vector<engine::WeakRef<UIRewardCollectEffect>> flying;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(engine::Random::Range(-200, 200));
        const float y = static_cast<float>(engine::Random::Range(-200, 200));
        UIRewardCollectEffect* fx =
            jewel ? static_cast<UIRewardCollectEffect*>(
                        ObjectPoolExtensions::Spawn<UIJewelCollectEffect>("FX_UIJewelCollect", {}, layer))
                  : static_cast<UIRewardCollectEffect*>(ObjectPoolExtensions::Spawn<UIBatteryCollectEffect>(
                        "FX_UIBatteryCollect", {}, layer));
        if (fx) {
            fx->transform()->set_localPosition({x, y, 0});
            fx->Init();
            flying.emplace_back(fx);
        }
        co_await engine::WaitForSeconds(0.02f);
    }
    for (auto& ref : flying) {
        // The target is looked up anew for each icon, because the bar's icon could be gone after a
        // wait. Its world position is used, since the flying icon hangs under another parent.
        engine::Image* icon = jewel ? cashIcon.Get() : batteryIcon.Get();
        if (UIRewardCollectEffect* fx = ref.Get(); fx && icon)
            fx->MoveEffect(icon->transform()->position());
        co_await engine::WaitForSeconds(0.05f);
    }
    // Gives the last icons time to arrive before the number starts to move.
    co_await engine::WaitForSeconds(0.8f);
    engine::WeakRef<UITopUIGroupInfo> self(this);
    // Without a counter the new balance is written straight away, so the text ends up right in
    // both cases.
    if (NumberAutoCountEffect* counter = Counter(jewel ? cashCount.Get() : batteryCount.Get()))
        counter->Play(start, start + amount, 0.5f, [self] {
            if (UITopUIGroupInfo* bar = self.Get())
                bar->UpdateInfo();
        });
    else
        UpdateInfo();
}

void UITopUIGroupInfo::ShowSeasonPassAni() {
    if (engine::GameObject* vip = SeasonPassVipAni.Get()) {
        vip->SetActive(true);
        StartCoroutine(SeasonPassAniRoutine());
    }
}

// Plays the bonus in two parts, 0.8 s after the first trigger and 1 s after the second, then hides
// the object again. ShowSeasonPassAni must activate the object before this starts.
engine::Routine UITopUIGroupInfo::SeasonPassAniRoutine() {
    engine::GameObject* vip = SeasonPassVipAni.Get();
    engine::Animator* animator = vip ? vip->GetComponent<engine::Animator>() : nullptr;
    if (animator)
        animator->SetTrigger("FX_CoinCollect_BonusA");
    co_await engine::WaitForSeconds(0.8f);
    // The plain pointer from before the wait is used only once the reference shows that the object
    // still exists.
    if (engine::Animator* a = vip && SeasonPassVipAni.Get() ? vip->GetComponent<engine::Animator>() : nullptr)
        a->SetTrigger("FX_CoinCollect_BonusB");
    co_await engine::WaitForSeconds(1.f);
    if (engine::GameObject* g = SeasonPassVipAni.Get())
        g->SetActive(false);
}

// An unset canShowSale counts as no sale. When the tag has a UISaleIcon, that component decides
// how to show it; a plain tag is just switched on or off.
void UITopUIGroupInfo::InitSaleTag() {
    const PaymentManager::StoreRoad& road = lobby->services.payment().storeRoad;
    engine::GameObject* tag = saleTag.Get();
    const bool show = road.canShowSale && road.canShowSale();
    if (UISaleIcon* icon = tag ? tag->GetComponent<UISaleIcon>() : nullptr)
        icon->SetSaleButton(show);
    else if (tag)
        tag->SetActive(show);
}

void UITopUIGroupInfo::setCaptureButtonActive(bool isActive) {
    if (engine::Button* b = btnCapture.Get())
        b->gameObject()->SetActive(isActive);
}

void UITopUIGroupInfo::OnOptionButton() {
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Option);
    OptionPopup::Show();
}

// One tap can open several things in turn: the sale, the starter pack and then the store, since
// none of these steps excludes the next. Being offline or not ready to buy ends the tap before any
// of them.
void UITopUIGroupInfo::OnOpenJewelShop() {
    AppEventManager::AppEvent_BUTTON_CLICKED(Enum_AppEvent_ButtonType::Jewel);
    PaymentManager::StoreRoad& road = lobby->services.payment().storeRoad;
    auto connectionLost = [&road] {
        if (road.showConnectionLost)
            road.showConnectionLost();
        else
            PopUpHelper::PopUpNetworkError();
    };
    // The road's own check wins when it is set; the general network check is the fallback.
    const bool offline = road.isOffline ? road.isOffline() : VexaFramework::GlobalFunctions::IsOffline();
    if (offline) {
        connectionLost();
        return;
    }
    // An unset isPurchaseReady counts as ready. When it says no, the player sees the connection
    // message and initPurchase is started, so a later tap may find it ready.
    if (road.isPurchaseReady && !road.isPurchaseReady()) {
        connectionLost();
        if (road.initPurchase)
            road.initPurchase();
        return;
    }
    // Both the question and the action must be set before the question is asked; otherwise the
    // offer is skipped.
    if (road.canShowSale && road.showSale && road.canShowSale())
        road.showSale();
    if (road.canOfferStarterPack && road.showStarterPack && road.canOfferStarterPack())
        road.showStarterPack(nullptr);
    if (road.showStore)
        road.showStore(EnumGoodsType::NONE);
    else
        PopUpHelper::PopUpJewelStore(EnumGoodsType::NONE, false, false);
}

void UITopUIGroupInfo::OnScreenShot() {
    if (UILobbyMain* main = lobby->mainScreen.Get())
        main->OnScreenShot();
}

void UITopUIGroupInfo::OnShowBluePrint() {
    if (UILobbyMain* main = lobby->mainScreen.Get())
        main->OnShowBluePrint();
}

// In the lobby the screen handles the raise. Elsewhere the bar may be out of sight, so it is slid
// in and refreshed before it goes in front.
void UITopUIGroupInfo::TopUI_UpFront() {
    if (UILobbyMain* lobby = UILobbyMain::Instance()) {
        lobby->TopUISortingOrder_UpFront();
        return;
    }
    if (UITopUIGroupInfo* bar = Find()) {
        bar->ShowObjects(false);
        bar->UpdateInfo();
        bar->TopUISortingOrder_UpFront();
    }
}

// Mirrors TopUI_UpFront: outside the lobby the bar slides out and its order and buttons are put
// back, so each raise should be followed by one restore.
void UITopUIGroupInfo::TopUI_Restore() {
    if (UILobbyMain* lobby = UILobbyMain::Instance()) {
        lobby->TopUISortingOrder_Restore();
        return;
    }
    if (UITopUIGroupInfo* bar = Find()) {
        bar->HideObjects();
        bar->TopUISortingOrder_Restore();
    }
}
