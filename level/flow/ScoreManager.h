#pragma once
// The level's score total, observed by the score bar of the in-level screen. A single-instance
// service kept across scenes.
#include <cstdint>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/services/Singleton.h"

class ScoreManager : public Singleton<ScoreManager> {
public:
    engine::ReactiveProperty<int32_t> totalScore{0};

    void AddScore(int32_t score);
    // The level is over: observers of the total are completed.
    void LevelFinish();
    void OnDestroy() override;
};
