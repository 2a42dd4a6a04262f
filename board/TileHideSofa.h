#pragma once
// The sofa: the hidden goal that tile levels use, w cells wide and h cells high as its code
// says ("tsf1" or "tsf2", a separator, then width and height digits).
#include "board/TileHideGoal.h"

class TileHideSofa : public TileHideGoal {
public:
    void OnFromPool() override;
    void SetOriginalCode(const std::string& code) override;
    void OnAttchedTile(TileSlot* cell) override;
    void ReplacePos() override;
    void Collecting() override;

    int32_t width() const { return _w; }
    int32_t height() const { return _h; }
    char type() const { return _type; }

private:
    void MoveToGoal();
    int32_t _w = 1;
    int32_t _h = 1;
    char _type = '1';
};
