#pragma once
// The piece templates of the obstacles, covers and the bring-down item (one per block record
// `prefab`: an object with the piece's sprite renderer and its component) and the shape templates
// of the bricks. The board scene registers them with its own templates.
//
// Also makes sure the sorting layers the covers and tile covers name ("BlockCover" in front of the
// blocks, "TileCover" in front of the tiles) exist, so that a cover is drawn over its block.
class ObstacleTemplates {
public:
    // Once per process; later calls do nothing. Templates already registered under a name are
    // left as they are (the art may bring its own).
    static void Register();
    static void EnsureSortingLayers();
};
