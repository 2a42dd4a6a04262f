/*
 * Builds a map of 26 places, drops a pin onto one of them picked at random, and closes itself on a
 * timer. RegisterTemplate prepares two halves that must agree: a template whose markers stand at
 * PlacePosition, and an animator controller with one clip per place, aimed at the same
 * coordinates. The pin's animator reaches its clips through ControllerName. Play runs in place of
 * an entrance animation and picks the index once, so the marker it lights and the clip it starts
 * belong to the same place.
 */
#include "meta/popups/PopUpEpisodeEnterEffect.h"

#include <algorithm>

#include "data/bundles/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/services/TLog.h"
#include "meta/lobby/LobbyPlaceholderArt.h"

namespace {

// Where map place i (1 to 26) lies on the map: six to a row, five rows, from the lower left.
engine::Vector2 PlacePosition(int32_t i) {
    // The division by 6 is done on integers, before the cast, so that it yields a whole row. Place
    // 1 gives (-550, -300); place 8 is column 1 of row 1, so (-330, -150); place 26 is column 1 of
    // row 4, so (-330, 300).
    return {static_cast<float>((i - 1) % 6) * 220.f - 550.f, static_cast<float>((i - 1) / 6) * 150.f - 300.f};
}

// The pin stands with its point on a place: its centre half its height above.
constexpr float kPinHeight = 150.f;

// The map of the places the player's homes are in: roads along the rows, a marker on each place,
// the title over it, and the pin that drops onto the place of the home now entered.
void BuildEnterEffect(engine::GameObject& root) {
    using namespace VexaFramework::Popup;
    engine::RectTransform::Ensure(&root)->SetAnchors({0, 0}, {1, 1});
    // The roads, markers, title and pin are all children of the map, so the PlacePosition
    // coordinates are relative to it. FindPlace also depends on the markers and the pin sharing
    // this parent.
    engine::Image* map =
        BuildImage(root, "EpisodeMap", "ui_episode_map", {0, 0}, {1500, 860}, {0.9f, 0.84f, 0.68f, 1});
    map->raycastTarget = false;
    // Runs for rows 0 to 4. In the last row min() cuts the end from 30 to 26, so that road spans
    // only places 25 and 26 and is 220 + 40 = 260 wide, against 1140 for a full row. The extra 40
    // carries a road 20 past the place at each end.
    for (int32_t row = 0; row * 6 < PopUpEpisodeEnterEffect::PlaceCount; ++row) {
        const int32_t first = row * 6 + 1;
        const int32_t last = std::min(first + 5, PopUpEpisodeEnterEffect::PlaceCount);
        const engine::Vector2 a = PlacePosition(first), b = PlacePosition(last);
        engine::Image* road = BuildImage(*map->gameObject(), "Road", PopUpEpisodeEnterEffect::RoadSprite,
                                         {(a.x + b.x) / 2, a.y}, {b.x - a.x + 40, 18}, {1, 1, 1, 0.8f});
        road->raycastTarget = false;
    }
    // The marker's name is its only link to its index: FindPlace looks it up by the same
    // PlaceName.
    for (int32_t i = 1; i <= PopUpEpisodeEnterEffect::PlaceCount; ++i) {
        engine::Image* place = BuildImage(*map->gameObject(), PopUpEpisodeEnterEffect::PlaceName(i),
                                          PopUpEpisodeEnterEffect::PlaceSprite, PlacePosition(i), {56, 56},
                                          engine::Color::white());
        place->raycastTarget = false;
    }
    engine::Text* title =
        BuildText(*map->gameObject(), "Title", LocalizationText::GetText("UI_EpisodeEnter_Title"), {0, 370},
                  {1200, 90}, 56, {0.22f, 0.16f, 0.12f, 1});
    title->raycastTarget = false;
    engine::Image* pin = BuildImage(*map->gameObject(), "Pin", PopUpEpisodeEnterEffect::PinSprite,
                                    {0, kPinHeight / 2}, {110, kPinHeight}, engine::Color::white());
    pin->raycastTarget = false;
    // The animator sits on the pin itself, so the clips' Move tracks shift the pin alone and the
    // markers stay where they are.
    auto* animator = pin->gameObject()->AddComponent<engine::Animator>();
    animator->SetController(PopUpEpisodeEnterEffect::ControllerName);
    auto* popup = root.AddComponent<PopUpEpisodeEnterEffect>();
    popup->EpisodeEnterAnimator = animator;
}
}  // namespace

// Pads the number to three digits, so 7 gives "Place_007". The builder and FindPlace both go
// through here, which keeps their names equal.
std::string PopUpEpisodeEnterEffect::PlaceName(int32_t i) {
    return VexaFramework::FormatComposite("Place_{0:D3}", i);
}

// `replace` governs the template only. A controller already registered under ControllerName is
// kept even then, so its clips survive a change of template.
void PopUpEpisodeEnterEffect::RegisterTemplate(bool replace) {
    LobbyPlaceholderArt::Register();
    if (!engine::AnimatorController::Find(ControllerName)) {
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->name = ControllerName;
        for (int32_t i = 1; i <= PlaceCount; ++i) {
            // Each map drops the pin onto its own place.
            const engine::Vector2 at = PlacePosition(i);
            // The pin starts 400 above its place, lands after 0.8 s and rests for the remaining
            // 0.4 s of the clip; OutBack carries it slightly past the target before it settles.
            // For place 8 it moves from (-330, 250) to (-330, -150). Play builds the same clip
            // name from its index, so the two formats must stay alike.
            controller->AddClip(VexaFramework::FormatComposite("EpisodeMap_{0:D3}", i), 1.2f)
                .tracks.push_back(engine::AnimationTrack::Move({at.x, at.y + 400, 0}, {at.x, at.y, 0}, 0,
                                                               0.8f, engine::AnimationEase::OutBack));
        }
        engine::AnimatorController::Register(controller);
    }
    // Without a popup library the template goes under a fixed name, so registration does not
    // depend on the library being there first.
    auto* library = VexaFramework::Popup::PopupLibrary::Instance();
    const std::string name =
        library ? library->PopUpEpisodeEnterEffect : std::string("PopUpEpisodeEnterEffect");
    if (replace || !engine::World::HasTemplate(name))
        engine::World::RegisterTemplate(name, BuildEnterEffect);
}

// Reaches the map as the parent of the animated pin, then compares the names of its direct
// children. An index outside the range yields a name that no child bears, so the search ends in
// null, as it does when the animator is gone.
engine::GameObject* PopUpEpisodeEnterEffect::FindPlace(int32_t i) const {
    engine::Animator* animator = EpisodeEnterAnimator.Get();
    engine::Transform* map = animator ? animator->transform()->parent() : nullptr;
    if (!map)
        return nullptr;
    const std::string name = PlaceName(i);
    for (int c = 0; c < map->childCount(); ++c)
        if (map->GetChild(c)->gameObject()->name() == name)
            return map->GetChild(c)->gameObject();
    return nullptr;
}

// The upper bound is exclusive, hence the + 1: the call passes 1 and 27 so that 26 can come up.
int32_t PopUpEpisodeEnterEffect::GetPlaceIndex() {
    return engine::Random::Range(1, PlaceCount + 1);
}

void PopUpEpisodeEnterEffect::PlayPopupInAnimation() {
    Play();
}

// The clip name is stored before anything is looked up, so playedState() tells the chosen map even
// if the marker or the animator is missing.
void PopUpEpisodeEnterEffect::Play() {
    const int32_t place = GetPlaceIndex();
    _playedState = VexaFramework::FormatComposite("EpisodeMap_{0:D3}", place);
    // The place the pin drops onto lights up.
    if (engine::GameObject* marker = FindPlace(place)) {
        marker->transform().set_localScale({1.4f, 1.4f, 1});
        if (auto* image = marker->GetComponent<engine::Image>())
            image->color = {1, 0.8f, 0.3f, 1};
    }
    if (engine::Animator* animator = EpisodeEnterAnimator.Get())
        animator->Play(_playedState);
    // The callback holds a weak reference and the subscription is tied to the popup, so a popup
    // destroyed early is not closed through a dead pointer. Duration is read here, so a later
    // change does not move the closing. At 3.5 s the pin has stood on its place for about 2.7 s.
    engine::WeakRef<PopUpEpisodeEnterEffect> self = this;
    engine::Observable::Timer(Duration)
        .Subscribe([self](int64_t) {
            if (PopUpEpisodeEnterEffect* s = self.Get())
                s->Close();
        })
        .AddTo(this);
}

// The move has a duration of 0, so the map leaves in one step instead of sliding. With a screen
// height of 1080 it goes to y = -1620.
VexaFramework::Popup::PopupSequence PopUpEpisodeEnterEffect::PlayPopupOutAnimation() {
    VexaFramework::Popup::PopupSequence sequence = engine::Tweens::CreateSequence();
    sequence.Append(engine::Tweens::LocalMove(
        transform(), {0, -1.5f * static_cast<float>(engine::Screen::height()), 0}, 0));
    return sequence;
}
