#pragma once
// What the board and its pieces may reach of the board scene they play in: the board root, the
// registry of cells, the block and tile factories, the effect factory, the drop step, the
// dispatcher of the turn steps and the level (ILevelPlay). Level play's composition root
// (BoardScene::Build) makes one context per scene and hands it to every controller, cell, tile
// and piece when it is set up; each keeps what it needs. It dies with the scene, so a second
// level, a restart or the way back to the lobby starts clean.
//
//   void DropController::LevelStart() { _mapDataManager = context->map(); }
//   context->blockFactory()->ReturnBlock(block);
//
// The services below are guaranteed in a board scene: the composition root checks that each is
// there once the scene is built (a missing one is a bug, reported, and the run stops), and each
// stays until the scene unloads; only while the scene's objects are being destroyed may one read
// as null. The level may be absent (the board on its own).
#include <string_view>

class BlockBoard;
class BlockFactory;
class DropController;
class EffectFactory;
class ILevelPlay;
class LogicDispatcher;
class MapDataManager;
class TileFactory;

class IBoardContext {
public:
    virtual ~IBoardContext() = default;

    virtual BlockBoard* board() const = 0;
    virtual MapDataManager* map() const = 0;
    virtual BlockFactory* blockFactory() const = 0;
    virtual TileFactory* tileFactory() const = 0;
    virtual EffectFactory* effects() const = 0;
    virtual DropController* drop() const = 0;
    virtual LogicDispatcher* dispatcher() const = 0;
    // The level the board plays; null while none is attached.
    virtual ILevelPlay* level() const = 0;

    // The context of the board scene now running (bound in its scene scope); null without one.
    static IBoardContext* Current();

    // A guaranteed service that is missing: logs which one and stops the run.
    [[noreturn]] static void MissingGuaranteed(std::string_view what);
    // A service that may be absent and is: logs which one, once for the object that asks (it
    // keeps `reported`, so that a new scene's objects report afresh).
    static void MissingOptional(std::string_view what, bool& reported);
};

// The service of the board scene now running, through `get`; null without a board scene. For the
// accessors `Instance()` by which code outside the scene names a service.
template <class T>
T* CurrentBoardService(T* (IBoardContext::*get)() const) {
    IBoardContext* context = IBoardContext::Current();
    return context ? (context->*get)() : nullptr;
}

// The service `p`, which the scene guarantees.
template <class T>
T& Guaranteed(T* p, std::string_view what) {
    if (!p)
        IBoardContext::MissingGuaranteed(what);
    return *p;
}
