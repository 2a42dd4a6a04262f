/*
 * Pins the rig to _Pos without rotation, then derives the whole fold from the direction of the
 * front page's local position. Outside the open range of 0 to 90 degrees the page, mask and
 * gradient keep their last pose.
 */
#include "framework/services/CurlEf.h"

#include <cmath>

void CurlEf::LateUpdate() {
    engine::Transform* self = transform();
    self->set_position(_Pos);
    self->set_eulerAngles({0, 0, 0});
    engine::GameObject* frontObject = _Front.Get();
    if (!frontObject)
        return;
    engine::Transform& front = frontObject->transform();
    engine::Vector3 local = front.localPosition();
    float a = std::atan2(local.y, local.x) * engine::Mathf::Rad2Deg;
    if (a <= 0 || a >= 90)
        return;
    // A page at local (1, 1) has a = 45 and b = -90, so the mask turns to -45 and the gradient to
    // 45.
    float b = (90 - a) * -2;
    front.set_localEulerAngles({0, 0, b});
    if (engine::GameObject* mask = _Mask.Get()) {
        mask->transform().set_position((self->position() + front.position()) * 0.5f);
        mask->transform().set_eulerAngles({0, 0, b / 2});
        if (engine::GameObject* grad = _GradOutter.Get()) {
            grad->transform().set_position(mask->transform().position());
            grad->transform().set_eulerAngles({0, 0, b / 2 + 90});
        }
    }
    self->set_position(_Pos);
    self->set_eulerAngles({0, 0, 0});
}
