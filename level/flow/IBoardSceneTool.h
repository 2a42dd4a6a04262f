#pragma once
// A tool that a folder above level play adds to the board scene (the debug tools' level runner):
// made before the scene's own objects, told once the scene is built and before its level starts.
struct BoardScene;

class IBoardSceneTool {
public:
    virtual ~IBoardSceneTool() = default;
    virtual void OnBoardSceneBuilt(BoardScene& scene) = 0;
};
