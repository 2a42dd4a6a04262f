/*
 * Builds the bar above the board and keeps its level, moves, score and season labels current.
 * Create lays out the parts on the goal's bar; LevelStart then fills them and passes the start on
 * to the goal and the score. The move count comes from the level's storage through a subscription,
 * and two timed effects, counting up for added moves and down to zero, write to the same group of
 * labels. The scene context has to be set before LevelStart, since the storage is reached through
 * it.
 */
#include "level/ui/UIIngameTopController.h"

#include <memory>
#include <string>

#include "board/effects/BoardSound.h"
#include "data/DataManager.h"
#include "economy/live/ContentsData.h"
#include "economy/seasonpass/SeasonPassInfo.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameText.h"
#include "level/ui/UIIngameTopGoal.h"
#include "level/ui/UIIngameTopScore.h"

using VexaFramework::Popup::BuildImage;
using VexaFramework::Popup::BuildText;

namespace {

// Both anchors are the same point, so the size delta is the real size, and with the pivot in the
// middle the position runs from the anchor to the centre. The pause button, at -85 from the right
// edge and 110 wide, covers -140 to -30.
engine::GameObject* Anchored(engine::GameObject* parent, const std::string& name, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->SetAnchors(anchor, anchor);
    rt->set_pivot({0.5f, 0.5f});
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(position);
    return go;
}

}  // namespace

UIIngameTopController* UIIngameTopController::Create(engine::GameObject* parent) {
    UIIngameTopGoal* goal = UIIngameTopGoal::Create(parent);
    engine::GameObject* bar = goal->bar.Get();
    if (!bar)
        bar = goal->gameObject();
    // On the bar, so that the level controller registers this one (the canvas carries the goal
    // part, which this one drives).
    auto* top = bar->AddComponent<UIIngameTopController>();
    top->goal = goal;
    const engine::Color white = engine::Color::white();
    const engine::Color warning{1.0f, 0.42f, 0.30f, 1};

    // Stretched over the bar by its anchors and made the first sibling, so that it lies behind the
    // labels. It stays off until SetHardLevel.
    engine::Image* hard =
        BuildImage(*bar, "bgHardLevel", "ui_top_bar_hard", {0, 0}, {0, 0}, {0.55f, 0.12f, 0.16f, 0.9f});
    engine::RectTransform::Ensure(hard->gameObject())->SetAnchors({0, 0}, {1, 1});
    hard->raycastTarget = false;
    hard->gameObject()->SetActive(false);
    hard->transform()->SetAsFirstSibling();
    top->bgHardLevel = hard;

    engine::GameObject* level = Anchored(bar, "Level", {0, 0.5f}, {130, 30}, {240, 60});
    top->txtLevel = BuildText(*level, "txtLevel", "", {0, 0}, {240, 60}, 38, white);
    engine::GameObject* moves = Anchored(bar, "Moves", {0, 0.5f}, {130, -30}, {240, 70});
    BuildText(*moves, "caption", IngameText::Get("UI_Ingame_Moves", "Moves"), {-50, 0}, {140, 60}, 30, white);
    // The plain, the warning and the counting-up label share one spot, so no two of them should be
    // active together. SetMove, ChangeMoveCount and PlayAddMoveEffect see to that.
    top->txtMove = BuildText(*moves, "txtMove", "", {60, 0}, {100, 70}, 52, white);
    top->txt5MoveForEffect = BuildText(*moves, "txt5MoveForEffect", "", {60, 0}, {100, 70}, 56, warning);
    top->NumMoves_MovesUp =
        BuildText(*moves, "NumMoves_MovesUp", "", {60, 0}, {100, 70}, 56, {0.5f, 1, 0.5f, 1});
    engine::Image* stars =
        BuildImage(*moves, "FX_MovesUp_Stars", "fx_moves_up_stars", {60, 0}, {140, 140}, white);
    stars->raycastTarget = false;
    top->FX_MovesUp_Stars = stars->gameObject();

    engine::GameObject* scoreRoot = Anchored(bar, "Score", {1, 0.5f}, {-330, 0}, {300, 100});
    auto* score = scoreRoot->AddComponent<UIIngameTopScore>();
    score->txtScore = BuildText(*scoreRoot, "txtScore", "0", {0, 22}, {300, 50}, 36, white);
    engine::Image* track =
        BuildImage(*scoreRoot, "scoreSlider", "ui_score_bar", {0, -25}, {280, 24}, {0.2f, 0.2f, 0.25f, 1});
    engine::Image* fill = BuildImage(*track->gameObject(), "Fill", "ui_score_fill", {0, 0}, {280, 24},
                                     {0.98f, 0.80f, 0.25f, 1});
    // The slider stretches the fill from the track's start to the value.
    engine::RectTransform::Ensure(fill->gameObject())->SetAnchors({0, 0}, {1, 1});
    engine::RectTransform::Ensure(fill->gameObject())->set_sizeDelta({0, 0});
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect = engine::RectTransform::Ensure(fill->gameObject());
    score->scoreSlider = slider;
    top->score = score;

    // The parts on the right keep clear of each other: season covers -620 to -500 from the edge,
    // score -480 to -180 and pause -140 to -30. Check these ranges when moving or widening one.
    engine::GameObject* season = Anchored(bar, "SeasonPass", {1, 0.5f}, {-560, 0}, {120, 60});
    top->txtSeasonPass = BuildText(*season, "txtSeasonPass", "", {0, 0}, {120, 60}, 32, white);
    season->SetActive(false);
    top->objectSeasonPass = season;

    engine::GameObject* pause = Anchored(bar, "btnPause", {1, 0.5f}, {-85, 0}, {110, 110});
    pause->AddComponent<engine::Image>()->color = {0.20f, 0.45f, 0.85f, 1};
    auto* pauseButton = pause->AddComponent<engine::Button>();
    BuildText(*pause, "Label", "II", {0, 0}, {110, 110}, 56, white);
    // The context is read at the tap and not here, because it is not yet set while Create runs.
    // Without a context or a game the tap does nothing.
    pauseButton->onClick.AddListener(top, [top] {
        if (GameManager* gm = top->sceneContext ? top->sceneContext->game() : nullptr)
            gm->BtnPause();
    });
    top->btnPause = pauseButton;
    return top;
}

// Null while there is no scene context; each caller checks for it.
IngameDataStorage* UIIngameTopController::State() const {
    return sceneContext ? sceneContext->state() : nullptr;
}

void UIIngameTopController::Start() {
    SetSeasonPassBadge();
}

// Runs at Start and again at each level start, so a season that begins or ends between levels is
// picked up. Without live data the season counts as absent.
void UIIngameTopController::SetSeasonPassBadge() {
    // While a season is held, the points this level's win would add ("x3"); hidden otherwise.
    ContentsData* live = ContentsData::HasInstance() ? ContentsData::Instance() : nullptr;
    SeasonPassInfo* season = live ? live->SeasonPassInfo() : nullptr;
    if (engine::GameObject* badge = objectSeasonPass.Get())
        badge->SetActive(season != nullptr);
    if (engine::Text* text = txtSeasonPass.Get(); text && season)
        text->set_text("x" + std::to_string(season->addedSeasonPassPoint));
}

// SetMove comes before the goal and the score are started, so effects left from the last level are
// stopped by then.
void UIIngameTopController::LevelStart() {
    SetSeasonPassBadge();
    SetLevel();
    SetMove();
    if (goal)
        goal->LevelStart();
    if (score)
        score->LevelStart();
    SetHardLevel();
}

void UIIngameTopController::LevelFinish() {
    if (goal)
        goal->LevelFinish();
}

// Once the player has cleared the last level, the number gives way to a fixed text.
void UIIngameTopController::SetLevel() {
    engine::Text* label = txtLevel.Get();
    const IngameDataStorage* storage = State();
    if (!label || !storage)
        return;
    if (DataManager::UserInfo().IsMaxLevelCleared())
        label->set_text(IngameText::Get("EXTRA LEVEL", "EXTRA LEVEL"));
    else
        label->set_text(IngameText::Format("UI_Ingame_Level", "Level {0}", {storage->loadedLevelData.gid}));
}

// Clears what the last level may have left: a count up or down still running would go on writing
// old numbers into the labels. The old subscription is dropped before the new one is made, so a
// change of the count is handled once.
void UIIngameTopController::SetMove() {
    for (auto* text : {txt5MoveForEffect.Get(), NumMoves_MovesUp.Get()})
        if (text)
            text->gameObject()->SetActive(false);
    if (engine::GameObject* stars = FX_MovesUp_Stars.Get())
        stars->SetActive(false);
    _moves.Dispose();
    _moveUp.Dispose();
    _countDown.Dispose();
    if (IngameDataStorage* storage = State()) {
        _moves = storage->moveCount.Subscribe([this](int32_t) { ChangeMoveCount(); });
        _moves.AddTo(this);
    }
}

// Writes the number into both labels, the hidden one too, so that either is right when it is
// switched on. Exactly one shows: the warning label at WARNING_MOVES and below, the plain one from
// the next number up. Without a storage the count reads as 0, which is what the labels then show.
void UIIngameTopController::ChangeMoveCount() {
    const IngameDataStorage* storage = State();
    const int32_t v = storage ? storage->moveCount.Value() : 0;
    engine::Text* plain = txtMove.Get();
    engine::Text* warn = txt5MoveForEffect.Get();
    if (plain)
        plain->set_text(std::to_string(v));
    const bool warning = v <= WARNING_MOVES;
    if (warn) {
        warn->set_text(std::to_string(v));
        warn->gameObject()->SetActive(warning);
    }
    if (plain)
        plain->gameObject()->SetActive(!warning);
}

void UIIngameTopController::SetHardLevel() {
    const IngameDataStorage* storage = State();
    if (engine::Image* hard = bgHardLevel.Get())
        hard->gameObject()->SetActive(storage && storage->loadedLevelData.isHardLevel);
}

// Counts up over k steps to the new move count. The moves must already be added to the storage,
// since the start is found by subtracting k: with 8 moves after adding 5, base is 3, the ticks
// show 4, 5, 6, 7 and 8, and the sixth restores the normal label.
void UIIngameTopController::PlayAddMoveEffect(int32_t k) {
    for (auto* text : {txtMove.Get(), txt5MoveForEffect.Get()})
        if (text)
            text->gameObject()->SetActive(false);
    if (engine::GameObject* stars = FX_MovesUp_Stars.Get())
        stars->SetActive(true);
    const IngameDataStorage* storage = State();
    const int32_t base = (storage ? storage->moveCount.Value() : 0) - k;
    // Shared through a pointer, because the callback holds its captures by value and the count has
    // to last from tick to tick.
    auto counter = std::make_shared<int32_t>(0);
    // A count still running from an earlier call is stopped, or both would write to the same
    // label.
    _moveUp.Dispose();
    // k + 1 ticks: the last one only puts the plain or warning label back.
    _moveUp =
        engine::Observable::Interval(MOVE_UP_STEP).Take(k + 1).Subscribe([this, base, k, counter](int64_t) {
            ++*counter;
            engine::Text* up = NumMoves_MovesUp.Get();
            if (*counter > k) {
                if (up)
                    up->gameObject()->SetActive(false);
                ChangeMoveCount();
                return;
            }
            if (up) {
                up->gameObject()->SetActive(true);
                up->set_text(std::to_string(base + *counter));
            }
        });
    _moveUp.AddTo(this);
    // The stars run on their own timer, so their time does not depend on k.
    engine::Observable::Timer(MOVE_UP_STARS)
        .Subscribe([this] {
            if (engine::GameObject* stars = FX_MovesUp_Stars.Get())
                stars->SetActive(false);
        })
        .AddTo(this);
}

// Plays the remaining moves down to 0 on the labels and leaves the storage's move count as it is.
// The start is read from the plain label, which holds the current number even while the warning
// label covers for it.
void UIIngameTopController::DeCreaseMoveCountPerform() {
    engine::Text* plain = txtMove.Get();
    if (!plain)
        return;
    int32_t n = 0;
    // The label is empty until the first move count arrives, and std::stoi throws on text that is
    // not a number. There is then nothing to count down.
    try {
        n = std::stoi(plain->text());
    } catch (const std::exception&) {
        return;
    }
    // Also keeps the division below from having 0 as its divisor.
    if (n <= 0)
        return;
    auto left = std::make_shared<int32_t>(n);
    _countDown.Dispose();
    // The whole run takes COUNT_DOWN_TIME whatever the number: with 10 moves each step lasts a
    // tenth of it, with 20 a twentieth.
    _countDown = engine::Observable::Interval(COUNT_DOWN_TIME / static_cast<float>(n))
                     .Take(n)
                     .Subscribe([this, left](int64_t) {
                         // While the bar is hidden a tick passes without sound or change. It still
                         // uses up one of the n ticks.
                         if (!gameObject()->activeInHierarchy() || *left <= 0)
                             return;
                         BoardSound::Play(COUNT_DOWN_SOUND);
                         --*left;
                         // Both labels: from 5 moves down the warning one is the one showing.
                         for (engine::Text* t : {txtMove.Get(), txt5MoveForEffect.Get()})
                             if (t)
                                 t->set_text(std::to_string(*left));
                     });
    _countDown.AddTo(this);
}

// Sets no start scale itself, so a caller that wants the bar to grow from nothing has to shrink it
// first.
void UIIngameTopController::ShowTween() {
    engine::Tweens::Scale(transform(), 1.f, 1.f).SetEase(engine::Ease::OutBounce);
}
