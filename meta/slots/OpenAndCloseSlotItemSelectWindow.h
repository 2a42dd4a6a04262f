#pragma once
// Published on the reactive message broker when the variant window opens (isOpen true) or closes.
struct OpenAndCloseSlotItemSelectWindow {
    bool isOpen = false;
};
