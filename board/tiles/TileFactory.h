#pragma once
// The maker of tiles and tile covers, from the "TilePool" pool by block record.
#include <string>

#include "board/content/BlockSpecDB.h"
#include "board/model/IBoardContext.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Tile;

class TileFactory : public engine::Component {
public:
    // The tile factory of the board scene now running.
    static TileFactory* Instance() { return CurrentBoardService(&IBoardContext::tileFactory); }
    static inline const std::string TILE_POOL_NAME = "TilePool";

    BlockSpecDB blockSpecDB;  // set in the scene before the factory wakes
    // The board scene it makes tiles for, handed to every tile it makes; set with the above.
    IBoardContext* context = nullptr;

    // A tile of that code, not yet on a cell; throws std::invalid_argument for a code with no
    // block record or template.
    Tile* GetTileByName(const std::string& code);
    static std::string GetCode(const std::string& code);
    void ReturnTile(Tile* tile);

private:
    bool _reportedNoScene = false;
};
