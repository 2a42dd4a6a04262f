/*
 * Builds the start slide for normal and hard levels and runs it from opening to closing. Open
 * registers both templates and shows one of them; PopupCreated then fills the goal row from
 * IngameDataStorage, and the in-animation starts the timer that ends the slide. The timer, a tap
 * and the result of a video all end in Close, which lets only the first of them through. _useBoost
 * holds back the timer and the taps while a booster video is being asked for.
 */
#include "level/popups/PopUpLevelStartSlidePopUp.h"

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopUpHelper.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupManager.h"
#include "framework/util/GlobalFunctions.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameText.h"
#include "level/popups/UILeagueLevelViews.h"
#include "level/ui/UIGoalItem.h"
#include "services/RewardADOffer.h"

namespace {

// Both templates share this builder; `hard` only picks the panel image, the colours and the title
// text. The level number is read while a slide is being built, so the level data must be in place
// by then. Without a storage the title shows level 0.
void BuildSlide(engine::GameObject& root, bool hard) {
    using namespace VexaFramework::Popup;
    engine::RectTransform* rootRect = engine::RectTransform::Ensure(&root);
    rootRect->SetAnchors({0, 0}, {1, 1});
    rootRect->set_sizeDelta({0, 0});
    auto* popup = root.AddComponent<PopUpLevelStartSlidePopUp>();
    // The tap area behind the body: the whole screen, invisible.
    engine::GameObject* area = engine::GameObject::Create("otherClickCheckButton", &root);
    engine::RectTransform* areaRect = engine::RectTransform::Ensure(area);
    areaRect->SetAnchors({0, 0}, {1, 1});
    areaRect->set_sizeDelta({0, 0});
    auto* areaImage = area->AddComponent<engine::Image>();
    auto* areaButton = area->AddComponent<engine::Button>();
    areaButton->onClick.AddListener(popup, [popup] { popup->ClickOnOtherArea(); });
    popup->otherClickCheckButton = areaImage;
    popup->buttons.emplace_back(areaButton);

    const engine::Color body =
        hard ? engine::Color{0.42f, 0.12f, 0.16f, 0.95f} : engine::Color{0.98f, 0.95f, 0.88f, 1};
    const engine::Color ink = hard ? engine::Color::white() : engine::Color{0.20f, 0.16f, 0.14f, 1};
    engine::Image* panel =
        BuildImage(root, "Body", hard ? "ui_slide_panel_hard" : "ui_slide_panel", {0, 60}, {1200, 420}, body);
    // The panel lets taps through to the area behind it, so a tap on the panel itself closes the
    // slide too.
    panel->raycastTarget = false;
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    const int32_t gid = storage ? storage->loadedLevelData.gid : 0;
    BuildText(*panel->gameObject(), "Title",
              IngameText::Format(hard ? "UI_Ingame_Start_TitleHard" : "UI_Ingame_Start_Title",
                                 hard ? "Hard level {0}" : "Level {0}", {gid}),
              {0, 150}, {1100, 90}, 64, ink);
    BuildText(*panel->gameObject(), "Goals", IngameText::Get("UI_Ingame_Start_Goals", "Goals"), {0, 80},
              {1100, 60}, 40, ink);
    // Rows are added in order of their goal count, n = 1 at index 0 up to n = 4 at index 3.
    // Refresh indexes the list on that basis.
    for (int n = 1; n <= PopUpLevelStartSlidePopUp::GOAL_LAYOUTS; ++n) {
        UIGoalItem* row = UIGoalItem::Create(*panel->gameObject(), n);
        engine::RectTransform::Ensure(row->gameObject())->set_anchoredPosition({0, -60});
        for (auto& text : row->txtGoalAmouts)
            if (engine::Text* t = text.Get())
                t->color = ink;
        popup->_uiGoals.emplace_back(row);
    }
    engine::GameObject* freeBoost = engine::GameObject::Create("FreeBoost", panel->gameObject());
    freeBoost->SetActive(false);
    popup->_freeBoostRoot = freeBoost;
    popup->leagueSlide = UIIngameLeagueSlide::Build(*panel->gameObject());
}

}  // namespace

void PopUpLevelStartSlidePopUp::RegisterTemplates() {
    if (!engine::World::HasTemplate(TEMPLATE))
        engine::World::RegisterTemplate(TEMPLATE, [](engine::GameObject& root) { BuildSlide(root, false); });
    if (!engine::World::HasTemplate(TEMPLATE_HARD))
        engine::World::RegisterTemplate(TEMPLATE_HARD,
                                        [](engine::GameObject& root) { BuildSlide(root, true); });
}

PopUpLevelStartSlidePopUp* PopUpLevelStartSlidePopUp::Open(bool isHardLevel) {
    RegisterTemplates();
    return VexaFramework::Popup::PopupManager::Instance()->ShowPopup<PopUpLevelStartSlidePopUp>(
        isHardLevel ? TEMPLATE_HARD : TEMPLATE);
}

void PopUpLevelStartSlidePopUp::PopupCreated() {
    PopUpForIngame::PopupCreated();
    Refresh();
    // Only the alpha goes to zero. The object stays active because its button still has to catch
    // the taps that close the slide.
    if (engine::Image* area = otherClickCheckButton.Get())
        area->color.a = 0;
}

void PopUpLevelStartSlidePopUp::OnEnable() {
    // A leftover _useBoost would block both the timer and the taps, so each enabling starts
    // without it.
    _useBoost = false;
    CheckShowEnableBoost();
}

void PopUpLevelStartSlidePopUp::Refresh() {
    for (auto& row : _uiGoals)
        if (UIGoalItem* r = row.Get())
            r->gameObject()->SetActive(false);
    const IngameDataStorage* storage = IngameDataStorage::Instance();
    // A missing storage counts as no goals. On a negative index the rows stay hidden, as the loop
    // above left them.
    const int index = UIGoalItem::LayoutIndex(storage ? storage->collectGoals.size() : 0, _uiGoals.size());
    if (index < 0)
        return;
    if (UIGoalItem* row = _uiGoals[static_cast<size_t>(index)].Get()) {
        row->gameObject()->SetActive(true);
        row->LevelStart();
    }
}

UIGoalItem* PopUpLevelStartSlidePopUp::ShownGoalRow() const {
    // Refresh switches on at most one row, so the first active one is the row on show.
    for (const auto& row : _uiGoals)
        if (UIGoalItem* r = row.Get(); r && r->gameObject()->activeSelf())
            return r;
    return nullptr;
}

void PopUpLevelStartSlidePopUp::CheckShowEnableBoost() {
    if (engine::GameObject* root = _freeBoostRoot.Get())
        root->SetActive(false);
}

void PopUpLevelStartSlidePopUp::PlayPopupInAnimation() {
    StopInAnimation();
    const float screen = engine::Screen::height() > 0 ? static_cast<float>(engine::Screen::height()) : 1080.f;
    // The slide starts one screen height plus half of _rect.y above its resting place: a height of
    // 1080 and a _rect.y of 420 give 1290. If the screen reports no height, 1080 is used.
    transform()->set_localPosition({0, screen + _rect.y * 0.5f, 1});
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.Append(engine::Tweens::LocalMove(transform(), {0, 0, 1}, SLIDE_DURATION));
    // The wait begins on arrival, so 0.5 s of sliding and 2.5 s of waiting make about 3 s in all.
    // _useBoost is read when the timer fires, not when it starts, so a booster request made during
    // the wait still keeps the slide open.
    seq.AppendCallback([this] {
        Arrive();
        _closeTimer.Dispose();
        _closeTimer = engine::Observable::Timer(AUTO_CLOSE_DELAY).Subscribe([this] {
            if (!_useBoost)
                Close();
        });
        _closeTimer.AddTo(this);
    });
    seq.OnComplete([this] { _inAnimation = {}; });
    _inAnimation = seq;
}

void PopUpLevelStartSlidePopUp::ClickOnOtherArea() {
    if (!_useBoost)
        Close();
}

void PopUpLevelStartSlidePopUp::Close() {
    if (_closing)
        return;
    // Set before the base class closes, so a tap and the timer coming together close the slide
    // once.
    _closing = true;
    _closeTimer.Dispose();
    PopUpForIngame::Close();
}

void PopUpLevelStartSlidePopUp::BoostByAD() {
    // Raised first so that neither the timer nor a tap closes the slide under the request. Close
    // itself does not look at the flag, which is why the calls here and in RewardADResult still
    // get through.
    _useBoost = true;
    if (VexaFramework::GlobalFunctions::IsOffline()) {
        PopUpHelper::PopUpNetworkError();
        Close();
        return;
    }
    engine::WeakRef<PopUpLevelStartSlidePopUp> self(this);
    RewardADOffer::Request(
        Enum_AD_Type::Booster_Slide,
        [self](bool result) {
            if (PopUpLevelStartSlidePopUp* slide = self.Get())
                slide->RewardADResult(result);
        },
        false);
}

void PopUpLevelStartSlidePopUp::RewardADResult(bool result) {
    if (result)
        if (IngameDataStorage* storage = IngameDataStorage::Instance())
            storage->UseStartItems[0] = GetRandomBoostIID();
    // Closes with or without a reward: the timer may have fired and been ignored in the meantime,
    // and nothing else would end the slide.
    Close();
}

int PopUpLevelStartSlidePopUp::GetRandomBoostIID() {
    return engine::Random::Range(5, 8);
}
