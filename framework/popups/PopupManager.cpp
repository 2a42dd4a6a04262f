/*
 * Runs the popup stack from creation to destruction, with the current popup held apart from the
 * ones waiting beneath it. A show makes the object first, then either stacks it or moves the
 * current popup out and plays the new one in. A close goes through KillCurrent to a completion
 * handler, which destroys the popup and brings back the next live one. Animations end later than
 * the calls that start them, so numbered tickets tell a completion whether its work is still
 * wanted. Popups are held weakly, and dead entries are dropped before the stack is relied on.
 */
#include "framework/popups/PopupManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/io/Audio.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/services/ObjectPool.h"

namespace VexaFramework::Popup {

// Never deleted, which is what lets the animation callbacks below capture this without checking
// it.
PopupManager* PopupManager::Instance() {
    static PopupManager* instance = new PopupManager();  // kept for the whole run
    return instance;
}

engine::GameObject* PopupManager::ShowPopup(const std::string& popupTemplate, bool showAfterActiveIsClosed,
                                            bool showLighterBackground, bool readFromPool,
                                            std::function<void(PopupBase*)> runBeforePlayIn,
                                            bool showDarkBackground) {
    PopupLibrary* library = PopupLibrary::Instance();
    if (!library) {
        myLog.LogError("No popup library in this scene: can't show popup {0}", popupTemplate);
        return nullptr;
    }
    // The popup is made before anything else changes, so a template that makes no popup leaves
    // no dim background and no active flag behind.
    engine::Transform* parent = library->transform();
    engine::GameObject* made = nullptr;
    if (readFromPool) {
        made = VexaFramework::Pooling::ObjectPoolExtensions::Spawn(popupTemplate, engine::Vector3{}, parent);
    } else {
        made = library->gameObject()->world()->Instantiate(popupTemplate, parent);
        if (made)
            made->transform().set_localPosition({});
    }
    if (!made) {
        myLog.LogError("No popup template named {0}", popupTemplate);
        return nullptr;
    }
    PopupBase* popup = made->GetComponent<PopupBase>();
    if (!popup) {
        myLog.LogError("Template {0} makes no popup", popupTemplate);
        engine::Destroy(made);
        return nullptr;
    }

    if (showDarkBackground)
        library->ShowPopupBackground(showLighterBackground, BackgroundFadeIn, 0);
    AreThereActivePopups = true;
    popup->PopupCreated();

    DropDeadFromStack();
    PopupBase* current = _currentPopup.Get();
    // The waiting popup has had PopupCreated called but gets no open sound or play-in yet. It goes
    // on top of the stack: with A current and B then C waiting, closing A opens C, and closing C
    // opens B.
    if (current && showAfterActiveIsClosed) {
        _popups.emplace_back(popup);
        return made;
    }

    PopupSequence coveredOut;
    if (current) {
        // A popup made in this same frame is taken out by the fast path, which leaves coveredOut
        // empty, so the new popup plays in without waiting. An older one returns a sequence, and
        // the new popup waits for its end.
        if (current->FrameCreated == static_cast<int32_t>(engine::Time::frameCount())) {
            current->PlayPopupOutFast();
        } else {
            coveredOut = current->PlayPopupOutAnimation();
        }
        _popups.emplace_back(current);
    }

    engine::Audio::PlaySound(OpenSound);
    // Set before the hook runs, so code in the hook that asks for the current popup gets the new
    // one, still ahead of its play-in.
    _currentPopup = popup;
    if (runBeforePlayIn)
        runBeforePlayIn(popup);

    if (coveredOut) {
        // Tickets start at 1, so 0 can mean that nothing is pending. If show 3 is overtaken by
        // show 4 while its covered popup is moving out, the completion of 3 finds 4 pending and
        // returns. The callback plays in whichever popup is current by then.
        uint64_t ticket = nextTicket_++;
        pendingInTicket_ = ticket;
        pendingCovered_ = current;
        coveredOut.OnComplete([this, ticket] {
            if (ticket != pendingInTicket_)
                return;
            pendingInTicket_ = 0;
            pendingCovered_.Reset();
            if (PopupBase* now = _currentPopup.Get())
                now->PlayPopupInAnimation();
        });
    } else {
        popup->PlayPopupInAnimation();
    }
    return made;
}

void PopupManager::ClosePopup(PopupBase* popup) {
    engine::Audio::PlaySound(CloseSound);
    // The null test matters: with no popup current, Get() also gives nullptr and a null argument
    // would count as a match.
    if (popup && popup == _currentPopup.Get()) {
        KillCurrent(popup);
        return;
    }
    myLog.LogError("Can't close popup! Not latest popup.");
}

// The current slot is emptied at once, so a popup shown during the out-animation finds nothing to
// cover. The entry goes into closing_ before the completion is attached, because the handler looks
// its ticket up there. A popup without an out-animation is finished on the spot.
void PopupManager::KillCurrent(PopupBase* popup) {
    PopupSequence out = popup->PlayPopupOutAnimation();
    _currentPopup.Reset();
    uint64_t ticket = nextTicket_++;
    engine::WeakRef<PopupBase> weak(popup);
    closing_.push_back({ticket, weak});
    if (!out) {
        OnClosedPopupPlayedOut(ticket, weak);
        return;
    }
    out.OnComplete([this, ticket, weak] { OnClosedPopupPlayedOut(ticket, weak); });
}

void PopupManager::OnClosedPopupPlayedOut(uint64_t ticket, engine::WeakRef<PopupBase> weak) {
    auto it =
        std::find_if(closing_.begin(), closing_.end(), [&](const Closing& c) { return c.ticket == ticket; });
    if (it == closing_.end())
        return;  // cleared meanwhile
    // Removing the entry makes each close finish at most once.
    closing_.erase(it);

    DropDeadFromStack();
    if (_popups.empty())
        AreThereActivePopups = false;
    if (PopupLibrary* library = PopupLibrary::Instance())
        library->HidePopupBackground();
    // The closed hook runs while the object is still intact, and destruction follows. If the popup
    // died during its animation the hook is skipped, but the stack below still moves on.
    if (PopupBase* popup = weak.Get()) {
        popup->OnPopupClosed();
        DestroyPopup(popup);
    }
    // A popup shown meanwhile (during the out-animation or by the closed hook) keeps the screen.
    if (_currentPopup.Get())
        return;
    if (!AreThereActivePopups)
        return;
    // Popped only after the hook has run, since the hook may have changed or cleared the stack.
    engine::WeakRef<PopupBase> next = PopLive();
    PopupBase* top = next.Get();
    if (!top) {
        AreThereActivePopups = false;
        return;
    }
    _currentPopup = top;
    // When the hide above has just begun a fade-out, this stops it and fades back up from the same
    // alpha. A returning popup gets the 0.8 dim, even if it was first shown with the lighter one.
    if (PopupLibrary* library = PopupLibrary::Instance())
        library->ShowPopupBackground(false, BackgroundFadeIn, 0);
    top->PlayPopupInAnimation();
}

void PopupManager::ClearStackWithoutAnimation() {
    bool coveredCleared = false;
    while (!_popups.empty()) {
        engine::WeakRef<PopupBase> ref = _popups.back();
        _popups.pop_back();
        if (PopupBase* popup = ref.Get()) {
            // Compared before the popup is destroyed, while the reference can still be matched to
            // the covered popup.
            if (pendingInTicket_ && pendingCovered_.SameTarget(ref))
                coveredCleared = true;
            DestroyPopup(popup);
        }
    }
    if (PopupLibrary* library = PopupLibrary::Instance())
        library->HidePopupBackground();
    PopupBase* current = _currentPopup.Get();
    if (!current)
        AreThereActivePopups = false;
    // The current popup was waiting for the covered one to move out; that one is gone now, so
    // the current popup plays in at once instead of staying at its start position.
    if (coveredCleared) {
        // With the ticket at 0, a late completion of the covered popup's animation can't match and
        // won't play the current popup in a second time.
        pendingInTicket_ = 0;
        pendingCovered_.Reset();
        if (current)
            current->PlayPopupInAnimation();
    }
}

void PopupManager::ClearAll() {
    // Nothing is to play in after the clear.
    pendingInTicket_ = 0;
    pendingCovered_.Reset();
    ClearStackWithoutAnimation();
    if (PopupBase* current = _currentPopup.Get())
        DestroyPopup(current);
    // The list is moved out and emptied first, so a completion that arrives later finds no ticket
    // and returns without running the closed hook.
    std::vector<Closing> closing = std::move(closing_);
    closing_.clear();
    for (auto& c : closing)
        if (PopupBase* popup = c.popup.Get())
            DestroyPopup(popup);
    _currentPopup.Reset();
    _popups.clear();
    AreThereActivePopups = false;
}

// Walks from the back, so a stored order of A, B, C comes out as C, B, A. The pointers are not
// owning and should not be kept across frames.
std::vector<PopupBase*> PopupManager::StackedPopups() const {
    std::vector<PopupBase*> out;
    for (auto it = _popups.rbegin(); it != _popups.rend(); ++it)
        if (PopupBase* p = it->Get())
            out.push_back(p);
    return out;
}

void PopupManager::DestroyPopup(PopupBase* popup) {
    engine::GameObject* object = popup->gameObject();
    if (!object || object->destroyed())
        return;
    // Hidden at once; the object itself goes at the end of the frame, so a popup that clears the
    // stack from its own button is not freed under its own feet.
    object->SetActive(false);
    engine::Destroy(object);
}

// Dead entries met on the way down are discarded for good. An empty reference means that no live
// popup was left.
engine::WeakRef<PopupBase> PopupManager::PopLive() {
    while (!_popups.empty()) {
        engine::WeakRef<PopupBase> top = _popups.back();
        _popups.pop_back();
        if (PopupBase* p = top.Get(); p && !p->gameObject()->destroyed())
            return top;
    }
    return {};
}

// Keeps the order of the survivors. Without this, a stack holding only dead popups would not count
// as empty.
void PopupManager::DropDeadFromStack() {
    std::erase_if(_popups, [](const engine::WeakRef<PopupBase>& p) {
        PopupBase* popup = p.Get();
        return !popup || popup->gameObject()->destroyed();
    });
}

}  // namespace VexaFramework::Popup
