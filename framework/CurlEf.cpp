/*
 * Each late update pins this object at _Pos and turns _Front, _Mask and _GradOutter by the
 * direction of _Front's local position, provided that angle lies strictly between 0 and 90
 * degrees.
 */
#include "framework/CurlEf.h"

#include <cmath>

void CurlEf::LateUpdate() {
    engine::Transform* self = transform();
    self->set_position(_Pos);
    self->set_eulerAngles({0, 0, 0});
    if (!_Front)
        return;
    engine::Vector3 front = _Front->localPosition();
    float a = std::atan2(front.y, front.x) * engine::Mathf::Rad2Deg;
    if (a <= 0 || a >= 90)
        return;
    // A _Front at (1, 1) has a = 45, so b = -90; _Mask turns to -45 and _GradOutter to 45.
    float b = (90 - a) * -2;
    _Front->set_localEulerAngles({0, 0, b});
    if (_Mask) {
        _Mask->set_position((self->position() + _Front->position()) * 0.5f);
        _Mask->set_eulerAngles({0, 0, b / 2});
        if (_GradOutter) {
            _GradOutter->set_position(_Mask->position());
            _GradOutter->set_eulerAngles({0, 0, b / 2 + 90});
        }
    }
    self->set_position(_Pos);
    self->set_eulerAngles({0, 0, 0});
}
