#pragma once
// The five states of a decoration slot on a room, and how a state is left.
#include <cstdint>

enum class EnumEpisodeSlotState : int32_t {
    NotActivated = 0,
    IconActivated = 1,
    IconSelectConfirm = 2,
    ItemSelectable = 3,
    ItemSelected = 4,
};

enum class Enum_TransitionState : int32_t { MoveToPrev = -1, Exit = 0 };
