#pragma once
// The sequence a popup's out-animation gives to the popup manager. The manager owns the
// sequence's completion callback (it drives the stack from there): a popup that has its own work
// to do at the end of its out-animation appends it to the sequence with AppendCallback.
#include "engine/render/Tween.h"

namespace VexaFramework::Popup {

using PopupSequence = engine::Sequence;

}  // namespace VexaFramework::Popup
