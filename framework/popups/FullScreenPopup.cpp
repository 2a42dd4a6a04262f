/*
 * Opens at once and closes through a sequence whose single step jumps back to startPos, so the
 * manager still gets a completion.
 */
#include "framework/popups/FullScreenPopup.h"

#include "engine/render/Tweens.h"

void FullScreenPopup::PlayPopupInAnimation() {
    EnableColliders();
    PlayedIn();
}

VexaFramework::Popup::PopupSequence FullScreenPopup::PlayPopupOutAnimation() {
    DisableColliders();
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.SetTarget(this);
    seq.AppendCallback([this] { transform()->set_localPosition(startPos); });
    return seq;
}
