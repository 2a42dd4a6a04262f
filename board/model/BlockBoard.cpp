#include "board/model/BlockBoard.h"

void BlockBoard::Awake() {
    _instance = this;
    // The board shaker (with the board's appearing effects, part of level play) takes this
    // object's local position as its rest position when it is attached.
}

void BlockBoard::OnDestroy() {
    if (_instance.Get() == this)
        _instance.Reset();
}
