/*
 * Builds and runs a cutscene player that advances by taps. UIOpen hides the lobby objects and
 * slides two bars in; when they arrive the first line is shown, and later taps bring up the
 * following ones. A tap after the last line starts UIClose, and once the bars are out OnBarsAway
 * hides the player and runs a queued action. isPlaying holds from UIOpen until OnBarsAway and
 * decides whether AddNextOrPlay queues, while isClosing stops further taps from starting a second
 * close. The cutscene data and the lobby reference have to be set before UIOpen.
 */
#include "meta/lobby/UICutscene.h"

#include "data/bundles/LocalizationText.h"
#include "engine/core/GameObject.h"
#include "engine/io/Audio.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/PopupLayout.h"
#include "meta/lobby/UICharacterSpeaking.h"
#include "services/AppEventManager.h"

namespace {

// Anchors at opposite corners with zero offsets make the child fill its parent and follow its
// size.
engine::GameObject* Stretched(engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rect = engine::RectTransform::Ensure(go);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->set_offsetMin({0, 0});
    rect->set_offsetMax({0, 0});
    return go;
}

// A bar holder pinned to the bottom (edge 0) or the top (edge 1) of the screen, with its bar.
engine::GameObject* Bar(engine::GameObject& parent, const char* name, float edge, float restY) {
    engine::GameObject* holder = engine::GameObject::Create(std::string(name) + "Edge", &parent);
    auto* h = engine::RectTransform::Ensure(holder);
    h->SetAnchors({0, edge}, {1, edge});
    h->set_sizeDelta({0, 0});
    h->set_anchoredPosition({0, 0});
    engine::GameObject* bar = engine::GameObject::Create(name, holder);
    auto* r = engine::RectTransform::Ensure(bar);
    r->SetAnchors({0, 0.5f}, {1, 0.5f});
    // The bar is 2 * 150 = 300 high and centred on its position. The bottom bar rests at -150,
    // covering -300 to 0 just below the screen edge; moved to 150 it covers 0 to 300. The top bar
    // does the same with the signs reversed.
    r->set_sizeDelta({0, 2.f * UICutscene::CoverMoveSize});
    auto* image = bar->AddComponent<engine::Image>();
    image->sprite = "ui_cutscene_bar";
    image->color = {0.08f, 0.07f, 0.09f, 1};
    bar->transform().set_localPosition({0, restY, 0});
    return bar;
}

}  // namespace

UICutscene* UICutscene::Build(engine::GameObject& parent) {
    using namespace VexaFramework::Popup;
    engine::GameObject* root = Stretched(parent, "UICutscene");
    engine::GameObject* blockerObject = Stretched(*root, "Blocker");
    auto* blockerImage = blockerObject->AddComponent<engine::Image>();
    blockerImage->color = {0, 0, 0, 0.35f};
    auto* tap = blockerObject->AddComponent<engine::Button>();
    engine::GameObject* bottom = Bar(*root, "BottomBlocker", 0, -CoverMoveSize);
    engine::GameObject* top = Bar(*root, "TopBlocker", 1, CoverMoveSize);

    // The line display: balloon and portrait above the bottom bar.
    engine::GameObject* speaking = engine::GameObject::Create("UICharacterSpeaking", root);
    engine::RectTransform::Ensure(speaking)->set_sizeDelta({1920, 1080});
    engine::GameObject* character = engine::GameObject::Create("Character", speaking);
    engine::RectTransform::Ensure(character)->set_sizeDelta({1920, 1080});
    engine::Image* portrait =
        BuildImage(*character, "CharacterImage", "character_host", {-700, -220}, {420, 520}, {1, 1, 1, 1});
    // The portrait, balloon, texts and hint ignore the pointer so that a tap on them reaches the
    // blocker's button.
    portrait->raycastTarget = false;
    engine::GameObject* balloon = engine::GameObject::Create("TextBalloon", speaking);
    engine::RectTransform::Ensure(balloon)->set_sizeDelta({1920, 1080});
    engine::Image* balloonBg = BuildImage(*balloon, "MessageBG", "ui_cutscene_balloon", {0, -300},
                                          {1100, 260}, {0.99f, 0.97f, 0.92f, 1});
    balloonBg->raycastTarget = false;
    engine::Text* name =
        BuildText(*balloon, "SpeakerName", "", {-330, -200}, {420, 60}, 40, {0.55f, 0.32f, 0.18f, 1});
    engine::Text* message = BuildText(*balloon, "MessageText", "", {0, -320}, {1000, 170}, 40,
                                      {0.2f, 0.16f, 0.14f, 1}, engine::TextAnchor::MiddleLeft);
    name->raycastTarget = false;
    message->raycastTarget = false;
    // The zero scales have to be set before RememberDefaultScales below, which stores them as the
    // size the close animation shrinks to.
    balloon->transform().set_localScale({0, 0, 0});
    character->transform().set_localScale({0, 0, 0});
    auto* line = speaking->AddComponent<UICharacterSpeaking>();
    line->messageBG = engine::RectTransform::Get(balloonBg->gameObject());
    line->speakerName = name;
    line->messageText = message;
    line->characterImage = portrait;
    line->tweenTextBaloon = balloon;
    line->tweenCharacter = character;
    line->RememberDefaultScales();
    speaking->SetActive(false);

    engine::Text* hint = BuildText(*root, "TapAnywhere", LocalizationText::GetText("Cutscene_TapAnywhere"),
                                   {0, -500}, {900, 60}, 36, engine::Color::white());
    hint->raycastTarget = false;
    hint->gameObject()->transform().set_localScale({0, 0, 0});

    auto* cutscene = root->AddComponent<UICutscene>();
    cutscene->blocker = blockerImage;
    cutscene->topBlocker = top;
    cutscene->bottomBlocker = bottom;
    cutscene->tapAnywhereText = hint->gameObject();
    cutscene->uiCharacterSpeaking = line;
    tap->onClick.AddListener(cutscene, [cutscene] { cutscene->OnClick(); });
    // The blocker and the root start inactive and UIOpen activates both; the line display is
    // activated separately by SetInfo.
    blockerObject->SetActive(false);
    root->SetActive(false);
    return cutscene;
}

void UICutscene::UIOpen() {
    lobby->HideObjects();
    engine::Audio::PlaySound("zk_sfx_ui_common_tutorial_in");
    // From here on AddNextOrPlay queues. An action handed over before UIOpen would run at once
    // instead of after the cutscene.
    isPlaying = true;
    nCurrentCutsceneIdx = 0;
    gameObject()->SetActive(true);
    if (engine::Image* b = blocker.Get())
        b->gameObject()->SetActive(true);
    inSequence.Kill();
    inSequence = engine::Tweens::CreateSequence();
    if (engine::GameObject* bottom = bottomBlocker.Get())
        inSequence.Append(
            engine::Tweens::LocalMoveY(&bottom->transform(), static_cast<float>(CoverMoveSize), 1.f));
    // Join runs the top bar alongside the bottom one, so the slide takes 1 s; appending it would
    // take 2 s.
    if (engine::GameObject* top = topBlocker.Get())
        inSequence.Join(
            engine::Tweens::LocalMoveY(&top->transform(), static_cast<float>(-CoverMoveSize), 1.f));
    engine::WeakRef<UICutscene> self = this;
    inSequence.AppendCallback([self] {
        if (UICutscene* s = self.Get())
            s->OnCompleteBlockerTween();
    });
    inSequence.SetTarget(this);
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_OBJ("Cutscene Started");
}

void UICutscene::OnCompleteBlockerTween() {
    if (engine::GameObject* hint = tapAnywhereText.Get())
        engine::Tweens::Scale(&hint->transform(), 1.f, 0.2f);
    ShowCharacterSpeaking();
}

// Shows the line at the index and then advances, so the index equals the number of lines shown so
// far. With three scripts it goes 0, 1, 2 and ends at 3, where another call only logs. With an
// empty script list the first call logs, the bars stay, and the next tap closes because 0 >= 0.
void UICutscene::ShowCharacterSpeaking() {
    if (nCurrentCutsceneIdx >= static_cast<int>(cutsceneInfo.cutsceneScripts.size())) {
        myLog.LogError("Error");
        return;
    }
    if (UICharacterSpeaking* line = uiCharacterSpeaking.Get())
        line->SetInfo(cutsceneInfo.cutsceneScripts[static_cast<size_t>(nCurrentCutsceneIdx)]);
    ++nCurrentCutsceneIdx;
}

void UICutscene::OnClick() {
    // Taps during the slide-in are dropped, since the first line is not up yet.
    if (inSequence.IsActive())
        return;
    // Once the last line is up, a tap closes without waiting for isAbleToSkip; that flag only
    // holds back the step to a further line. The slide-out is not kept in inSequence, so the check
    // above does not cover it and isClosing has to reject taps meanwhile.
    if (nCurrentCutsceneIdx >= static_cast<int>(cutsceneInfo.cutsceneScripts.size())) {
        if (!isClosing)
            UIClose();
        return;
    }
    UICharacterSpeaking* line = uiCharacterSpeaking.Get();
    if (line && line->isAbleToSkip)
        ShowCharacterSpeaking();
}

void UICutscene::UIClose() {
    isClosing = true;
    if (engine::GameObject* hint = tapAnywhereText.Get())
        engine::Tweens::Scale(&hint->transform(), 0.f, 0.1f);
    engine::Audio::PlaySound("zk_sfx_ui_common_tutorial_out");
    // If the close comes during the slide-in, this keeps its callback from showing a line while
    // the bars leave.
    inSequence.Kill();
    engine::Sequence out = engine::Tweens::CreateSequence();
    if (engine::GameObject* bottom = bottomBlocker.Get())
        out.Append(engine::Tweens::LocalMoveY(&bottom->transform(), static_cast<float>(-CoverMoveSize), 1.f));
    if (engine::GameObject* top = topBlocker.Get())
        out.Join(engine::Tweens::LocalMoveY(&top->transform(), static_cast<float>(CoverMoveSize), 1.f));
    engine::WeakRef<UICutscene> self = this;
    out.AppendCallback([self] {
        if (UICutscene* s = self.Get())
            s->OnBarsAway();
    });
    out.SetTarget(this);
    // The line display is inactive until SetInfo has run, so a close before the first line has
    // nothing to shrink.
    if (UICharacterSpeaking* line = uiCharacterSpeaking.Get(); line && line->gameObject()->activeSelf())
        line->UIClose();
    // The lobby objects are brought back while the bars are still sliding out, not after
    // OnBarsAway.
    lobby->ShowObjects(false);
}

void UICutscene::OnBarsAway() {
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_OBJ("Cutscene Ended");
    isClosing = false;
    if (engine::Image* b = blocker.Get())
        b->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
    // Cleared before the queue is served, so a continuation may open the next cutscene or have its
    // own follow-up run at once.
    isPlaying = false;
    // One continuation per close; those of screens that are gone are dropped unrun.
    while (!nextActionQueue.empty()) {
        // The entry is taken out before it runs, because the action may itself queue more. With
        // three entries of which the first has lost its owner, the first is dropped, the second
        // runs and the third waits for the next close.
        NextAction next = nextActionQueue.front();
        nextActionQueue.pop_front();
        if (next.IsAlive()) {
            next();
            break;
        }
    }
}

bool UICutscene::AddNextOrPlay(NextAction nextAction) {
    if (isPlaying) {
        nextActionQueue.push_back(std::move(nextAction));
        return false;
    }
    // The result only says that nothing was queued: it is true even when the owner is gone and the
    // action was skipped.
    if (nextAction.IsAlive())
        nextAction();
    return true;
}
