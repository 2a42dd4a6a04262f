#pragma once
// The sofa: the hidden goal that tile levels use, w cells wide and h cells high as its code
// says ("tsf1" or "tsf2", a separator, then width and height digits).
#include <string>

#include "board/tiles/TileHideGoal.h"
#include "engine/core/Math.h"

class TileHideSofa : public TileHideGoal {
public:
    void OnFromPool() override;
    void SetOriginalCode(const std::string& code) override;
    void OnAttchedTile(TileSlot* cell) override;
    void ReplacePos() override;
    void Collecting() override;

    static inline const std::string SOFA_EFFECT = "FX_Sofa_saltmere";
    static constexpr float FLIGHT_DELAY = 0.467f;
    static constexpr float FLIGHT_SECONDS = 1.0f;
    // The effect's trigger: "SofaA_Y" + width for type '1', "SofaB_G" + width / 2 otherwise.
    static std::string FlightTrigger(char type, int32_t width);
    // The scale the effect flies to: (b / w, b / h, 1), b 0.8 for a sofa one cell wide or high
    // and 1.2 otherwise.
    static engine::Vector3 FlightScale(int32_t width, int32_t height);

    int32_t width() const { return _w; }
    int32_t height() const { return _h; }
    char type() const { return _type; }

private:
    // The sofa leaves for the pool and its effect flies to the goal icon; the goal display
    // counts down when the flight lands.
    void MoveToGoal();
    int32_t _w = 1;
    int32_t _h = 1;
    char _type = '1';
};
