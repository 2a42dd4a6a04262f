/*
 * Adds points to an observed running total and disposes of it at level finish or destruction.
 */
#include "level/flow/ScoreManager.h"

void ScoreManager::AddScore(int32_t score) {
    totalScore.SetValue(totalScore.Value() + score);
}

void ScoreManager::LevelFinish() {
    totalScore.Dispose();
}

void ScoreManager::OnDestroy() {
    totalScore.Dispose();
    Singleton<ScoreManager>::OnDestroy();
}
