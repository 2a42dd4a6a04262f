/*
 * Moves the shake targets to random offsets around the rest point from one coroutine. Shake starts
 * it and keeps its handle, which the routine clears when it ends, so IsShaking turns false by
 * itself. Offsets are added to the rest point, not to the last position, so they never add up to a
 * drift.
 */
#include "board/turn/BoardShaker.h"

#include "board/model/BlockBoard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void BoardShaker::Awake() {
    const engine::Vector3 p = gameObject()->transform().localPosition();
    _initPos = {p.x, p.y};
    if (listShakeTargets.empty())
        listShakeTargets.emplace_back(gameObject());
    if (BlockBoard* board = GetComponent<BlockBoard>())
        board->boardShaker = this;
}

void BoardShaker::SetPosition(float x, float y) {
    for (const auto& ref : listShakeTargets)
        if (engine::GameObject* target = ref.Get()) {
            engine::Transform& t = target->transform();
            t.set_localPosition({x, y, t.localPosition().z});
        }
}

void BoardShaker::Shake(ShakeType type) {
    if (_shakeRoutine) {
        StopCoroutine(_shakeRoutine);
        _shakeRoutine = {};
        SetPosition(_initPos.x, _initPos.y);
    }
    std::optional<ShakeInfo> info = shakeData.Find(type);
    if (!info)
        return;
    _shakeRoutine = StartCoroutine(shaking(*info));
}

engine::Routine BoardShaker::shaking(ShakeInfo info) {
    float elapsed = 0;
    // Starting at a full interval makes the first offset come at once.
    float freq = shakeData.shakeFrequency;
    if (info.delay > 0)
        co_await engine::WaitForSeconds(info.delay);
    while (true) {
        if (elapsed > info.duration) {
            SetPosition(_initPos.x, _initPos.y);
            break;
        }
        // Paced by time, not by frames: with shakeFrequency 0.05 and frames of 0.02 s, freq reads
        // 0.02, 0.04, 0.06, so an offset lasts three frames.
        if (freq >= shakeData.shakeFrequency) {
            const float x = engine::Random::Range(-info.shakeFactor.x, info.shakeFactor.x);
            const float y = engine::Random::Range(-info.shakeFactor.y, info.shakeFactor.y);
            SetPosition(_initPos.x + x, _initPos.y + y);
            freq = 0;
        }
        co_await engine::NextFrame();
        freq += engine::Time::deltaTime();
        elapsed += engine::Time::deltaTime();
    }
    _shakeRoutine = {};
}
