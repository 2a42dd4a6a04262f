/*
 * Builds the start booster toggles and keeps each one's look, choice and entries in the
 * start-booster tables in step. Enabling a toggle runs Init, which rebuilds its state from the
 * player's data, the recommendation, the unlimited countdown and the party-time step. Taps go
 * through OnSelectBooster, which ends in SetUse, Cancel, the shop or nothing. The flags isLock,
 * isOn and canUseTimeLimit steer that choice, so they have to be current before a tap is handled.
 * Disabling a toggle drops its countdown listener and its tutorial.
 */
#include "level/ui/UIBooster.h"

#include "data/DataManager.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/UserInfo.h"
#include "economy/live/ContentsData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/services/TimeManager.h"
#include "level/flow/IngameText.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/items/BoosterRecommendShakeController.h"
#include "level/items/BoosterTutorialView.h"
#include "level/popups/PopUpBoosterShop.h"
#include "services/AnalyticsService.h"

using VexaFramework::TimeManager;

namespace {

// An id outside the three kinds has no tutorial.
Enum_Ingame_TutorialCode TutorialOf(BOOSTER_IID id) {
    switch (id) {
        case BOOSTER_IID::ROCKET:
            return Enum_Ingame_TutorialCode::Rocket;
        case BOOSTER_IID::TNT:
            return Enum_Ingame_TutorialCode::TNT;
        case BOOSTER_IID::WILD:
            return Enum_Ingame_TutorialCode::Wild;
    }
    return Enum_Ingame_TutorialCode::None;
}

// The party-time streak step from which each booster comes free.
int32_t PartyTimeStepOf(BOOSTER_IID id) {
    switch (id) {
        case BOOSTER_IID::ROCKET:
            return 1;
        case BOOSTER_IID::TNT:
            return 2;
        case BOOSTER_IID::WILD:
            return 3;
    }
    return 1;
}

const char* SpriteOf(BOOSTER_IID id) {
    switch (id) {
        case BOOSTER_IID::ROCKET:
            return "booster_rocket";
        case BOOSTER_IID::TNT:
            return "booster_tnt";
        case BOOSTER_IID::WILD:
            return "booster_wild";
    }
    return "booster_rocket";
}

}  // namespace

UIBooster* UIBooster::Create(engine::GameObject* parent, BOOSTER_IID id, engine::Vector2 position) {
    engine::RectTransform* rt =
        Element(parent, std::string("UIBooster_") + ToString(id), position, {TOGGLE_SIZE, TOGGLE_SIZE});
    engine::GameObject* go = rt->gameObject();
    // Made inactive so that the toggle's first refresh runs with every part in place.
    go->SetActive(false);
    auto* background = go->AddComponent<engine::Image>();
    background->sprite = SpriteOf(id);
    auto* button = go->AddComponent<engine::Button>();
    auto* booster = go->AddComponent<UIBooster>();
    booster->iid = id;
    booster->PartyTimeStep = PartyTimeStepOf(id);
    booster->tutorialProgressCode = TutorialOf(id);

    // Half is 85, so the count badge sits at (55, -55) in the lower right corner and the check
    // mark at (55, 55) above it.
    const float half = TOGGLE_SIZE / 2;
    engine::Image* countBack = MakeImage(go, "goCount", "ui_booster_count", {half - 30, -half + 30}, {72, 60},
                                         {0.15f, 0.15f, 0.2f, 0.9f});
    booster->goCount = countBack->gameObject();
    booster->txtCount = MakeText(countBack->gameObject(), "txtCount", {0, 0}, {72, 60}, 40);
    // The lock cover darkens the booster by its own art; under the lock the level that unlocks it.
    booster->goLock =
        MakeImage(go, "goLock", "ui_booster_lock", {0, 0}, {TOGGLE_SIZE, TOGGLE_SIZE})->gameObject();
    booster->txtUnlockLevel =
        MakeText(booster->goLock.Get(), "txtUnlockLevel", {0, -half + 26}, {TOGGLE_SIZE, 44}, 34);
    booster->goIconCheck = MakeImage(go, "goIconCheck", "ui_booster_check", {half - 30, half - 30}, {60, 60});
    booster->iconFree = MakeImage(go, "iconFree", "ui_booster_free", {0, -half + 24}, {120, 48});
    engine::Image* limit = MakeImage(go, "limitTimeObject", "ui_booster_time", {0, -half - 30}, {170, 50},
                                     {0.1f, 0.3f, 0.6f, 0.9f});
    booster->limitTimeObject = limit->gameObject();
    booster->limitObject =
        MakeImage(go, "limitObject", "ui_booster_unlimited", {0, half - 24}, {60, 48})->gameObject();
    booster->txtTime = MakeText(limit->gameObject(), "txtTime", {0, 0}, {170, 50}, 32);
    SetActive(booster->goIconCheck, false);
    SetActive(booster->iconFree, false);
    SetActive(booster->limitTimeObject, false);
    SetActive(booster->limitObject, false);

    button->onClick.AddListener(booster, [booster] { booster->OnSelectBooster(); });
    // Activation can run OnEnable and with it Init, which reads iid and PartyTimeStep, so both
    // must be set by this point.
    go->SetActive(true);
    return booster;
}

std::array<UIBooster*, 3> UIBooster::CreateThree(engine::GameObject* parent, engine::Vector2 center) {
    engine::RectTransform* row = Element(parent, "UiBoosters", center, {3 * TOGGLE_SPACING, TOGGLE_SIZE});
    engine::GameObject* rowObject = row->gameObject();
    // The tutorial's dark layer comes first, so that it lies under the toggles' row; it decides
    // when the popup starts, after the toggles have refreshed.
    BoosterTutorialView* tutorial = BoosterTutorialView::Create(rowObject);
    // The toggles stand at x -220, 0 and 220. The tutorial and the shake below rely on this order
    // only through the indexes used here.
    std::array<UIBooster*, 3> toggles = {
        Create(rowObject, BOOSTER_IID::ROCKET, {-TOGGLE_SPACING, 0}),
        Create(rowObject, BOOSTER_IID::TNT, {0, 0}),
        Create(rowObject, BOOSTER_IID::WILD, {TOGGLE_SPACING, 0}),
    };
    // The tutorial layer is created before the toggles for drawing order, so its references can
    // only be filled in now.
    tutorial->Rocket = toggles[0];
    tutorial->Tnt = toggles[1];
    tutorial->Wild = toggles[2];
    auto* shake = rowObject->AddComponent<BoosterRecommendShakeController>();
    for (UIBooster* toggle : toggles) shake->UiBoosters.emplace_back(toggle);
    return toggles;
}

StartBoosterTables* UIBooster::Tables() {
    return NestwellGlobalDataStorage::Instance();
}

std::string UIBooster::KindName() const {
    return ToString(iid);
}

// The enum's number doubles as the item id, here as well as for the unlock record, the
// recommendation and the shop.
int32_t UIBooster::Stock() const {
    return StockOf(static_cast<int32_t>(iid));
}

void UIBooster::OnEnable() {
    Init();
}

// The choice flags stay as they are until the next enable, when Init resets them.
void UIBooster::OnDisable() {
    StopListeningTimer();
    tutorialView.Reset();
}

// The order matters. isOn is cleared before CheckLock draws the check mark from it, and isLock is
// known before UpdateCount and any automatic choice use it. UpdateCount also precedes
// CheckRecommendBooster, because choosing a booster shows the stock less one and a later refresh
// would overwrite that number.
void UIBooster::Init() {
    isOn = false;
    SetActive(iconFree, false);
    CheckLock();
    UpdateCount();
    CheckRecommendBooster();
    CheckTimeLimit();
    CheckPartyTime();
}

void UIBooster::CheckLock() {
    const ItemInfoDesc* desc = DataManager::GameInfo().GetItemInfoDesc(static_cast<int32_t>(iid));
    // Without an item record the unlock level is 0. With an unlock level of 10, a player at level
    // 9 sees the lock and one at level 10 does not.
    const int32_t unlockLevel = desc ? desc->unlock_level : 0;
    isLock = DataManager::UserInfo().GetCurrentGameLevel() < unlockLevel;
    SetActive(goLock, isLock);
    if (engine::Text* text = txtUnlockLevel.Get())
        text->set_text(isLock ? IngameText::Format("UI_Start_BoosterUnlockLevel", "Lv. {0}", {unlockLevel})
                              : "");
    ShowChosenMark();
}

void UIBooster::ShowChosenMark() {
    SetActive(goIconCheck, isOn);
}

void UIBooster::UpdateCount() {
    SetActive(goCount, !isLock);
    ShowCount(txtCount, Stock());
}

void UIBooster::CheckRecommendBooster() {
    NestwellGlobalDataStorage* store = NestwellGlobalDataStorage::Instance();
    if (store->recommendBoosetIID != static_cast<int32_t>(iid))
        return;
    // Cleared before the choice is made, so a recommendation is used up by one refresh. The choice
    // takes the same path as a tap, so the lock still blocks it and an empty stock opens the shop.
    store->recommendBoosetIID = 0;
    OnSelectBooster();
}

void UIBooster::CheckTimeLimit() {
    // Init can run again while the toggle stays enabled, for example after the shop closes;
    // dropping the old listener first keeps a single one.
    StopListeningTimer();
    // The fraction is cut off, so 0.6 s left already counts as over.
    const int32_t seconds = static_cast<int32_t>(TimeManager::getRemainTime(KindName()));
    if (seconds > 0) {
        _timeLimitTick =
            TimeManager::AddTickListener(KindName(), this, [this](float remain) { OnTimeLimitTick(remain); });
        SetActive(limitTimeObject, true);
        SetActive(limitObject, true);
        SetActive(goCount, false);
        ShowTime(seconds);
        canUseTimeLimit = true;
        // The choice is set directly, without the lock and stock checks of a tap, and goes into
        // its own table call rather than through SetUse, so the shown stock is not lowered.
        isOn = true;
        ShowChosenMark();
        Tables()->AddTimeLimitBooster({.iid = iid});
        return;
    }
    SetActive(limitTimeObject, false);
    SetActive(limitObject, false);
    SetActive(goCount, !isLock);
    canUseTimeLimit = false;
}

// Once canUseTimeLimit is false, taps work again, and since isOn is still set the next one reaches
// Cancel.
void UIBooster::OnTimeLimitTick(float remain) {
    const int32_t seconds = static_cast<int32_t>(remain);
    if (seconds > 0) {
        ShowTime(seconds);
        return;
    }
    // The period is over; the booster stays chosen for this start.
    SetActive(limitTimeObject, false);
    SetActive(limitObject, false);
    SetActive(goCount, !isLock);
    canUseTimeLimit = false;
}

void UIBooster::ShowTime(int32_t seconds) {
    std::string text;
    TimeManager::parseHourMinSec(seconds, text);
    if (engine::Text* t = txtTime.Get())
        t->set_text(text);
}

void UIBooster::StopListeningTimer() {
    _timeLimitTick.Disconnect();
}

void UIBooster::CheckPartyTime() {
    // Free only while party time is on (a record whose time ran out gives nothing).
    const ContentsData* live = ContentsData::Instance();
    const int32_t step = live ? live->GetPartyTimeStep() : 0;
    // At step 2 the rocket (1) and TNT (2) are added and the wild (3) is not. isOn is left alone,
    // so the free booster shows no check mark and the toggle can still be chosen from stock.
    if (step > 0 && step >= PartyTimeStep)
        Tables()->AddPartyTimeBooster({.iid = iid, .IsPartyTime = true});
}

void UIBooster::OnSelectBooster(bool) {
    _log.Log("선택한 부스터" + KindName());
    // The unlimited check comes first, because isOn is also set during that period and the tap
    // would otherwise cancel the booster.
    if (canUseTimeLimit)
        return;
    if (isOn) {
        Cancel();
        return;
    }
    if (isLock) {
        _log.Log(KindName() + "Lock");
        return;
    }
    // A tutorial stands in for missing stock, but not for the lock, which has already returned
    // above.
    if (Stock() > 0 || tutorialView.Get()) {
        SetUse();
        return;
    }
    _log.Log(KindName() + "아이템 없음");
    PopUpBoosterShop();
}

// Only the displayed number drops here, not the stock itself: with 3 in stock the badge shows 2.
// In a tutorial the number is left alone and the entry is marked as a tutorial one.
void UIBooster::SetUse() {
    _log.Log(KindName() + "사용");
    isOn = true;
    ShowChosenMark();
    START_BOOSTER_DATA data{.iid = iid};
    if (BoosterTutorialView* view = tutorialView.Get()) {
        view->CompleteTutorial();
        data.IsTutorial = true;
    } else {
        ShowCount(txtCount, Stock() - 1);
    }
    SetActive(iconFree, false);
    Tables()->AddBooster(data);
}

void UIBooster::Cancel() {
    _log.Log(KindName() + "취소");
    isOn = false;
    ShowChosenMark();
    // Reads the stock afresh, which takes back the one that SetUse subtracted from the display.
    UpdateCount();
    if (tutorialView.Get())
        SetActive(iconFree, true);
    Tables()->RemoveBooster(iid);
}

// The leading :: picks the popup class, since this method has the same name. The close action
// holds a weak reference because the toggle may be gone by then; otherwise Init rereads the stock,
// which also resets isOn.
void UIBooster::PopUpBoosterShop() {
    _log.Log(KindName() + "구매 팝업");
    ::PopUpBoosterShop* popup = ::PopUpBoosterShop::Open(static_cast<int32_t>(iid));
    if (!popup)
        return;
    engine::WeakRef<UIBooster> self(this);
    popup->OnPopupClosedAction = [self] {
        if (UIBooster* toggle = self.Get())
            toggle->Init();
    };
}

void UIBooster::Shake() {
    ShakeButton(*gameObject());
}

// From here until the toggle is disabled, a tap on an unlocked booster works even with a stock of
// 0.
void UIBooster::SetTutorialMode(BoosterTutorialView* view) {
    tutorialView = view;
    SetActive(goCount, false);
    SetActive(iconFree, true);
}
