/*
 * Keeps track of the popup library currently in use and runs the fades of the dim image behind
 * popups. Build assembles the object tree, Awake publishes the library in one shared weak
 * reference, and Instance reads that reference back until OnDestroy clears it. The show and hide
 * calls share an active flag and a single tween handle, so one fade has to be stopped before the
 * next begins. The slot table at the end lists the template names as member pointers, which lets
 * code loop over them on any library object.
 */
#include "framework/popups/PopupLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"

namespace VexaFramework::Popup {

namespace {
// A function-local static is built on first use, so the order in which source files initialise
// their globals can't matter. The reference is weak: it records the library without keeping it
// alive, and the scene objects stay the owners.
engine::WeakRef<PopupLibrary>& StoredInstance() {
    static engine::WeakRef<PopupLibrary> instance;
    return instance;
}

// Anchors at the parent's two opposite corners with a zero size delta make the rect exactly as
// large as its parent, and it follows when the parent is resized. For a 1080 by 1920 parent the
// result is 1080 by 1920; a size delta of {10, 0} would make it 10 units wider.
void Stretch(engine::GameObject* go) {
    engine::RectTransform* rt = engine::RectTransform::Ensure(go);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->set_sizeDelta({0, 0});
    rt->set_anchoredPosition({0, 0});
}

// The start colour is not a parameter: the tween reads it through the getter, so a fade begins
// from whatever the image shows. Both lambdas hold the raw pointer, so the image must be alive
// whenever they run.
engine::Tween FadeImage(engine::Image* image, engine::Color to, float duration) {
    engine::Tween t = engine::Tweens::To([image] { return image->color; },
                                         [image](engine::Color c) { image->color = c; }, to, duration);
    t.SetTarget(image);
    return t;
}
}  // namespace

// The weak reference alone is not enough, because an object can be marked destroyed while its
// pointer still resolves. Such a library is reported as nullptr, so callers must test the result,
// as the popup manager does.
PopupLibrary* PopupLibrary::Instance() {
    PopupLibrary* library = StoredInstance().Get();
    return library && !library->destroyed() ? library : nullptr;
}

// With a parent, the root fills that parent, gets no canvas of its own, and sortingOrder is not
// used. Without one, the root becomes its own canvas with a scaler and takes the sorting order.
PopupLibrary* PopupLibrary::Build(engine::Transform* parent, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create("PopupLibrary", parent);
    engine::RectTransform::Ensure(root);
    if (!parent) {
        auto* canvas = root->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        root->AddComponent<engine::CanvasScaler>();
    } else {
        Stretch(root);
    }
    // The background is created as the first child of the root, before any popup can be parented
    // there; later siblings draw over it.
    engine::GameObject* background = engine::GameObject::Create("PopupBackground", root);
    Stretch(background);
    auto* image = background->AddComponent<engine::Image>();
    image->sprite = BackgroundSprite;
    // Starts both transparent and disabled. ShowPopupBackground enables the image before fading
    // it, and HidePopupBackground disables it again once the fade has ended.
    image->color = engine::Color(0, 0, 0, 0);
    image->set_enabled(false);
    // PopupBackground is filled in only after AddComponent has returned. Anything that runs inside
    // that call, Awake included, must not rely on the background being there.
    auto* library = root->AddComponent<PopupLibrary>();
    library->PopupBackground = image;
    return library;
}

// The library that woke last takes over the shared reference, replacing an earlier one even if
// that one is still alive. The common templates are registered on each wake, before this library's
// slots are used to make popups.
void PopupLibrary::Awake() {
    StoredInstance() = this;
    RegisterCommonPopupTemplates();
}

void PopupLibrary::OnDestroy() {
    // The check protects a successor. If library B wakes while A is still being torn down, the
    // reference already points to B, and A's later OnDestroy must leave it alone.
    if (StoredInstance().Get() == this)
        StoredInstance().Reset();
}

void PopupLibrary::ShowPopupBackground(bool lighter, float duration, float delay) {
    // A second request changes nothing, not even the strength: with the background up at 0.8, a
    // call asking for the lighter 0.2 leaves it at 0.8 until it has been hidden.
    if (_isBackgroundActive)
        return;
    // The image is looked up before the flag is set. Were the flag set first, a missing image
    // would leave the library claiming an active background, and later calls would return early.
    engine::Image* image = PopupBackground.Get();
    if (!image)
        return;
    _isBackgroundActive = true;
    // An active tween here is normally a fade-out that has not finished. Killing it without
    // completing keeps the present alpha, so a fade caught at 0.5 climbs from 0.5 to 0.8 instead
    // of jumping. It also keeps the fade-out's completion from disabling the image during the new
    // fade. With no tween running, the fade starts from clear black.
    if (_backgroundFadeTween.IsActive()) {
        _backgroundFadeTween.Kill(false);
    } else {
        image->color = engine::Color(0, 0, 0, 0);
    }
    image->set_enabled(true);
    // The handle is emptied on completion so that IsActive is not asked about a finished tween.
    // The lambda captures this, so the library has to outlive the fade.
    _backgroundFadeTween =
        FadeImage(image, engine::Color(0, 0, 0, lighter ? LighterAlpha : DarkAlpha), duration)
            .SetDelay(delay)
            .OnComplete([this] { _backgroundFadeTween = {}; });
}

void PopupLibrary::HidePopupBackground() {
    if (!_isBackgroundActive)
        return;
    // Cleared before the image lookup, so the state reads as hidden even if the image has gone. A
    // fade-in that is running, or still waiting for its delay, is stopped where it stands.
    _isBackgroundActive = false;
    if (_backgroundFadeTween.IsActive())
        _backgroundFadeTween.Kill(false);
    engine::Image* image = PopupBackground.Get();
    if (!image)
        return;
    // The image stays enabled during the fade, since disabling it now would make the dimming
    // vanish at once. The completion looks it up again through the weak reference because it may
    // have been destroyed in the meantime.
    _backgroundFadeTween = FadeImage(image, engine::Color(0, 0, 0, 0), HideDuration).OnComplete([this] {
        if (engine::Image* bg = PopupBackground.Get())
            bg->set_enabled(false);
        _backgroundFadeTween = {};
    });
}

// Each entry names a member, not a value: library->*slot yields the string that this particular
// library holds, including one a scene has changed. A new slot must be added here as well as in
// the class, or code that walks the list will miss it. The reference aliases can't appear, because
// C++ has no pointers to reference members.
const std::vector<std::string PopupLibrary::*>& PopupLibrary::Slots() {
    static const std::vector<std::string PopupLibrary::*> slots = {&PopupLibrary::ExitPopup,
                                                                   &PopupLibrary::ErrorPopup,
                                                                   &PopupLibrary::EpisodeRewardPopup,
                                                                   &PopupLibrary::LevelStartPopup,
                                                                   &PopupLibrary::OptionPopup,
                                                                   &PopupLibrary::BonusLifePopup,
                                                                   &PopupLibrary::LevelStartSlidePopUp,
                                                                   &PopupLibrary::IngameOptionPopUp,
                                                                   &PopupLibrary::LevelFailSlidePopup,
                                                                   &PopupLibrary::IngameQuitPopUp,
                                                                   &PopupLibrary::LevelSuccessSlidePopUp,
                                                                   &PopupLibrary::PopUpJewelStore,
                                                                   &PopupLibrary::PopUpItemStore,
                                                                   &PopupLibrary::PopUpStaterPack,
                                                                   &PopupLibrary::PopUpIngameItemRewardAD,
                                                                   &PopupLibrary::PopUpIngameMoveRewardAD,
                                                                   &PopupLibrary::PopUpConnectionLost,
                                                                   &PopupLibrary::ReviewPopup,
                                                                   &PopupLibrary::BuyLifePopup,
                                                                   &PopupLibrary::PopUpLevelRestart,
                                                                   &PopupLibrary::ForceUpdatePopup,
                                                                   &PopupLibrary::PopUpBoosterShop,
                                                                   &PopupLibrary::PopUpPiggyBank,
                                                                   &PopupLibrary::PopUpRandomLevelStart,
                                                                   &PopupLibrary::PopUpMaxLevelAlert,
                                                                   &PopupLibrary::PopUpNewEpisodeAlert,
                                                                   &PopupLibrary::PopUpBlackFriday,
                                                                   &PopupLibrary::PopUpEpisodehare,
                                                                   &PopupLibrary::CrossPromotionPopup,
                                                                   &PopupLibrary::PopUpPartyTime,
                                                                   &PopupLibrary::PopUpPartyTimeBuyMove,
                                                                   &PopupLibrary::PopUpEpisodeEnterEffect,
                                                                   &PopupLibrary::PopUpLevelStartHard,
                                                                   &PopupLibrary::PopUpLevelRestartHard,
                                                                   &PopupLibrary::LevelFailSlidePopupHard,
                                                                   &PopupLibrary::PopUpPartyTimeBuyMoveHard,
                                                                   &PopupLibrary::PopUpIngameMoveRewardADHard,
                                                                   &PopupLibrary::LevelStartSlidePopUpHard,
                                                                   &PopupLibrary::PopUpBoosterRecommend,
                                                                   &PopupLibrary::PopupRewardADWait,
                                                                   &PopupLibrary::PopupSpecialOffer,
                                                                   &PopupLibrary::PopUpLeagueInfo,
                                                                   &PopupLibrary::PopUpLeagueRank,
                                                                   &PopupLibrary::PopUpLeagueReward,
                                                                   &PopupLibrary::PopUpLeagueTier,
                                                                   &PopupLibrary::PopUpLeagueHelp,
                                                                   &PopupLibrary::PopUpProfile,
                                                                   &PopupLibrary::PopUpLeagueRewardFX,
                                                                   &PopupLibrary::PopUpSeasonPassStart,
                                                                   &PopupLibrary::PopUpSeasonPass,
                                                                   &PopupLibrary::PopUpSeasonPassInfo,
                                                                   &PopupLibrary::PopUpSeasonPassEnd,
                                                                   &PopupLibrary::PopUpSeasonPassBuy,
                                                                   &PopupLibrary::PopUpSeasonPassRewardFX,
                                                                   &PopupLibrary::PopUpSeasonPassRewardVipFX,
                                                                   &PopupLibrary::PopupSale,
                                                                   &PopupLibrary::PopUpOfferwallSuggest,
                                                                   &PopupLibrary::PopUpOfferwallReward,
                                                                   &PopupLibrary::PopUpSpin,
                                                                   &PopupLibrary::PopUpRental,
                                                                   &PopupLibrary::PopUpRentalReward,
                                                                   &PopupLibrary::PopUpNotEnoughCoin,
                                                                   &PopupLibrary::PopupEpisodeStarPointReward,
                                                                   &PopupLibrary::PopUpLeagueSlide};
    return slots;
}

}  // namespace VexaFramework::Popup
