#pragma once
// The star part of an episode-select card: a gauge of items bought out of three per slot (cleaning
// slots not counted), "bought / total", and the episode's stars.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

struct EpisodeProgressInfo;
namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

class UIEpisodeSelectCellStarPointProgress : public engine::Component {
public:
    void SetData(const EpisodeProgressInfo& record);
    void SetStarPoint(int32_t stars);
    void InitStarPoints();

    engine::WeakRef<engine::Slider> gage;
    std::vector<engine::WeakRef<engine::GameObject>> iconStar;
    engine::WeakRef<engine::Text> txtProgress;
};
