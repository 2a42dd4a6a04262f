/*
 * Registers the object templates, builds the whole board scene under one root, and starts levels
 * in it. Build makes the services first and the controllers after them, filling the shared
 * BoardSceneContext as it goes, and ends with the GameManager, the background and the camera. A
 * level start then runs through StartLevelState: parse the record, take the level state into the
 * storage, start the controllers. StartLevel hands the showing of the board to the GameManager,
 * while StartLevelShown does it directly through ShowBoard. The scene struct holds plain pointers
 * to objects under the root, so they are good only while the root lives.
 */
#include "level/flow/BoardScene.h"

#include <algorithm>
#include <vector>

#include "blocks/GeneralBlock.h"
#include "blocks/obstacles/ObstacleTemplates.h"
#include "blocks/special/SpecialBlockTemplates.h"
#include "board/content/BlockContent.h"
#include "board/drops/BlockSpawner.h"
#include "board/drops/ComboChecker.h"
#include "board/drops/DropController.h"
#include "board/drops/MatchingController.h"
#include "board/drops/MixBlockSpawner.h"
#include "board/drops/SpecialBlockSpawner.h"
#include "board/effects/BlockEffects.h"
#include "board/effects/EffectFactory.h"
#include "board/effects/IngameEffectTemplates.h"
#include "board/effects/MapAppearAndDisAppearEffect.h"
#include "board/model/Block.h"
#include "board/model/BlockBoard.h"
#include "board/model/BlockCover.h"
#include "board/model/BlockFactory.h"
#include "board/model/MapDataManager.h"
#include "board/tiles/Tile.h"
#include "board/tiles/TileFactory.h"
#include "board/tiles/TileHideCover.h"
#include "board/tiles/TileHideSofa.h"
#include "board/tiles/TilePipe.h"
#include "board/tiles/TileSlot.h"
#include "board/tiles/TileSplash.h"
#include "board/tiles/TileSplashEffectControl.h"
#include "board/tiles/TileWater.h"
#include "board/turn/BlockPlaceController.h"
#include "board/turn/BoardShaker.h"
#include "board/turn/HintController.h"
#include "board/turn/InputController.h"
#include "board/turn/ShuffleChecker.h"
#include "board/turn/TurnCompleteController.h"
#include "data/DataManager.h"
#include "economy/live/ContentsData.h"
#include "engine/core/BoxCollider2D.h"
#include "engine/core/SceneScope.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/services/NwPoolManager.h"
#include "level/flow/BoardSceneContext.h"
#include "level/flow/FinaleController.h"
#include "level/flow/GameManager.h"
#include "level/flow/IngameBackground.h"
#include "level/flow/IngameDataStorage.h"
#include "level/flow/IngameText.h"
#include "level/flow/LevelDataParser.h"
#include "level/flow/LevelResultChecker.h"
#include "level/flow/NestwellGlobalDataStorage.h"
#include "level/flow/TutorialManager.h"
#include "level/items/HardItemFactory.h"
#include "level/items/HardItemManager.h"
#include "level/items/StartItemController.h"
#include "level/popups/PopUpExitIngame.h"
#include "level/popups/PopUpLevelStartSlidePopUp.h"
#include "level/popups/PopUpLevelSuccess.h"
#include "level/popups/PopUpOptionIngame.h"
#include "level/ui/AddMovesFlight.h"
#include "level/ui/UIIngameBottomController.h"
#include "level/ui/UIIngameTopController.h"
#include "level/ui/UIIngameTopGoal.h"
#include "level/ui/UIIngameTutorialView.h"
#include "services/AppEventManager.h"

namespace {

template <class T>
void RegisterTile(const std::string& name, const std::string& layer) {
    // The layer is captured by value because the template runs long after this call has returned.
    engine::World::RegisterTemplate(name, [layer](engine::GameObject& go) {
        go.AddComponent<engine::SpriteRenderer>()->SetSorting(layer, 1);
        go.AddComponent<T>();
    });
}

// The component is added to an active object, so fields the caller sets on the result come after
// it has woken. Where waking needs them, use MakeConfigured.
template <class T>
T* MakeOn(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// Makes a component on an inactive object, lets `setup` fill its fields, then wakes it.
template <class T, class F>
T* MakeConfigured(engine::GameObject* parent, const std::string& name, F&& setup) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    setup(*c);
    go->SetActive(true);
    return c;
}

}  // namespace

void BoardScene::RegisterTemplates() {
    ObstacleTemplates::Register();
    SpecialBlockTemplates::Register();
    HardItemFactory::RegisterDefaultTemplates();
    LevelResultChecker::RegisterPopups();
    PopUpOptionIngame::RegisterTemplate();
    PopUpExitIngame::RegisterTemplate();
    PopUpLevelStartSlidePopUp::RegisterTemplates();
    // The cell template stands for the whole group below: once it exists, none of these is
    // registered again. A new template added below this check is therefore registered only on the
    // first run.
    if (engine::World::HasTemplate(BlockPlaceController::TILE_SLOT_TEMPLATE))
        return;
    engine::World::RegisterTemplate(BlockPlaceController::TILE_SLOT_TEMPLATE, [](engine::GameObject& go) {
        go.tag = "tile_slot";
        go.AddComponent<engine::SpriteRenderer>("tile_frame")->SetSorting("Tile", 0);
        engine::GameObject* inner = engine::GameObject::Create("inner", &go);
        auto* innerRenderer = inner->AddComponent<engine::SpriteRenderer>("tile_bg1");
        // Order 1 draws the inner square over the frame at order 0. On a cell one unit wide, 0.96
        // leaves a rim of 0.02 on each side.
        innerRenderer->SetSorting("Tile", 1);
        innerRenderer->size = {0.96f, 0.96f};
        go.AddComponent<engine::BoxCollider2D>();
        auto* cell = go.AddComponent<TileSlot>();
        cell->innterTile = innerRenderer;
    });
    engine::World::RegisterTemplate(BlockPlaceController::BLOCK_SPAWNER_TEMPLATE,
                                    [](engine::GameObject& go) { go.AddComponent<BlockSpawner>(); });
    engine::World::RegisterTemplate("GeneralBlock", [](engine::GameObject& go) {
        auto* icon = go.AddComponent<engine::SpriteRenderer>();
        icon->SetSorting("Block", 0);
        icon->size = {0.86f, 0.86f};
        go.AddComponent<GeneralBlock>();
    });
    engine::World::RegisterTemplate("TileSplash", [](engine::GameObject& go) {
        go.AddComponent<engine::SpriteRenderer>()->SetSorting("Tile", 1);
        go.AddComponent<TileSplash>();
        go.AddComponent<TileSplashEffectControl>();
    });
    RegisterTile<TileHideCover>("TileHideCover", "Tile");
    RegisterTile<TileHideSofa>("TileHideSofa", "Tile");
    RegisterTile<TileWater>("TileWater", "Tile");
    RegisterTile<TilePipe>("TilePipe", "Tile");
}

// The order of the steps matters: objects wake as they are made, and later ones are given pointers
// to earlier ones. Several objects keep the address of `content` or of its parts, such as the
// parser, the place controller and the effect factory.
BoardScene BoardScene::Build(const BlockContent& content) {
    RegisterTemplates();
    BoardScene s;
    s.root = engine::GameObject::Create("Ingame_LandScape");
    // The scene's services, bound into its scope: the root outlives every object under it, so the
    // context is there for all of them until the last has gone.
    BoardSceneContext* ctx = s.root->AddComponent<BoardSceneContext>();
    s.context = ctx;
    auto* scope = s.root->AddComponent<engine::SceneScope>();
    scope->container().BindInstance<BoardSceneContext>(ctx);
    // The same object is bound a second time under its interface, so a lookup by either type gives
    // this one context.
    scope->container().BindInstance<IBoardContext>(static_cast<IBoardContext*>(ctx));
    MakeOn<VexaFramework::NwPoolManager>(s.root, "NwPoolManager");
    s.blockBoard = MakeOn<BlockBoard>(s.root, "BlockBoard");
    // The context is filled piece by piece. An object that wakes during Build can reach only those
    // services whose fields were set before it was made.
    ctx->blockBoard = s.blockBoard;
    // After the board: the shaker takes the board root's position as its rest position and
    // makes itself the board's shaker when it wakes.
    s.shaker = s.blockBoard->gameObject()->AddComponent<BoardShaker>();
    s.appearEffect = s.blockBoard->gameObject()->AddComponent<MapAppearAndDisAppearEffect>();
    s.appearEffect->context = ctx;
    s.mapDataManager = MakeOn<MapDataManager>(s.root, "MapDataManager");
    ctx->mapDataManager = s.mapDataManager;
    // The tables and the context are set before the factory wakes; the context learns of the
    // factory only afterwards.
    s.blockFactory = MakeConfigured<BlockFactory>(s.root, "BlockFactory", [&](BlockFactory& f) {
        f.blockSpecDB = content.blockSpecDB;
        f.blockDefaultCodeTable = content.blockDefaultCodeTable;
        f.context = ctx;
    });
    ctx->blockFactory_ = s.blockFactory;
    s.tileFactory = MakeConfigured<TileFactory>(s.root, "TileFactory", [&](TileFactory& f) {
        f.blockSpecDB = content.tileSpecDB;
        f.context = ctx;
    });
    ctx->tileFactory_ = s.tileFactory;
    s.storage = MakeOn<IngameDataStorage>(s.root, "IngameDataStorage");
    ctx->storage = s.storage;
    s.parser = MakeConfigured<LevelDataParser>(s.root, "LevelDataParser", [&](LevelDataParser& p) {
        p.goalCodeTable = content.goalCodeTable;
        p.blockContent = &content;
    });
    // The in-level tutorial: the game data's rows, and its view.
    s.tutorial = MakeOn<Ingame::TutorialManager>(s.root, "TutorialManager");
    ctx->tutorialManager = s.tutorial;
    s.tutorial->sceneContext = ctx;
    // The rows are read here, so the game data has to be loaded before the scene is built.
    s.tutorial->gameTutorialRows = DataManager::GameInfo().tutorialIngameList;
    UIIngameTutorialView* tutorialView = UIIngameTutorialView::Create(s.root);
    // The view's callback holds only a weak reference, so a touch that comes after the manager has
    // gone does nothing.
    engine::WeakRef<Ingame::TutorialManager> tutorialRef(s.tutorial);
    tutorialView->onTouch = [tutorialRef] {
        if (Ingame::TutorialManager* tutorial = tutorialRef.Get())
            tutorial->Touch();
    };
    tutorialView->textOf = [](const std::string& key) { return IngameText::Get(key, key); };
    s.tutorial->tutorialView = tutorialView;
    s.hardItemFactory = MakeOn<HardItemFactory>(s.root, "HardItemFactory");
    ctx->hardItemFactory = s.hardItemFactory;
    // Every effect the run-time table names gets a template (a placeholder until its art exists).
    std::vector<std::string> effectNames;
    for (const auto& entry : content.effectDurations.effects) effectNames.push_back(entry.first);
    // Sorting makes the order of registration depend on the names alone, not on how the table
    // happens to list them.
    std::sort(effectNames.begin(), effectNames.end());
    IngameEffectTemplates::Register(content.effectDurations, effectNames);
    // The granted-moves flights, timed by their curve (the table may not name them).
    for (const char* moves : {AddMovesFlight::FIVE_MOVES_EFFECT, AddMovesFlight::THREE_MOVES_EFFECT})
        if (!content.effectDurations.effects.count(moves))
            IngameEffectTemplates::Register(content.effectDurations, {moves}, AddMovesFlight::DURATION);
    // The merge effects show the two source pieces while a combination forms.
    SpecialBlockTemplates::RegisterMergeEffects(content.effectDurations);

    // Every object made under this parent goes into the GameManager's refControllers in child
    // order, so the order of the calls below is the order of registration: BlockPlaceController is
    // 0 and HardItemManager is 13. Moving a line here moves that controller's place in the list.
    // FinaleController hangs from the root instead and is not listed.
    engine::GameObject* controllers = engine::GameObject::Create("Controllers", s.root);
    s.placeController = MakeConfigured<BlockPlaceController>(controllers, "BlockPlaceController",
                                                             [&](BlockPlaceController& c) {
                                                                 c.blockBoard = s.blockBoard;
                                                                 c.blockContent = &content;
                                                             });
    s.matching = MakeOn<MatchingController>(controllers, "MatchingController");
    s.specialBlockSpawner = MakeOn<SpecialBlockSpawner>(controllers, "SpecialBlockSpawner");
    MakeOn<MixBlockSpawner>(controllers, "MixBlockSpawner");
    s.drop = MakeOn<DropController>(controllers, "DropController");
    ctx->dropController = s.drop;
    s.shuffle = MakeOn<ShuffleChecker>(controllers, "ShuffleChecker");
    s.result = MakeOn<LevelResultChecker>(controllers, "LevelResultChecker");
    s.result->sceneContext = ctx;
    ctx->resultChecker = s.result;
    s.finale = MakeOn<FinaleController>(s.root, "FinaleController");
    // The clear coins' party-time factor: the streak's step while party time is on.
    s.finale->partyTimeStep = [] {
        // Looked up each time the finale asks, so it gives the step of that moment; with no live
        // contents the step is 0.
        ContentsData* live = ContentsData::Instance();
        return live ? live->GetPartyTimeStep() : 0;
    };
    s.result->finaleController = s.finale;
    s.result->popUpLevelSuccess = PopUpLevelSuccess::Create(s.root);
    s.turnComplete = MakeOn<TurnCompleteController>(controllers, "TurnCompleteController");
    ctx->turnCompleteController = s.turnComplete;
    s.combo = MakeOn<ComboChecker>(controllers, "ComboChecker");
    s.input = MakeOn<InputController>(controllers, "InputController");
    s.hint = MakeOn<HintController>(controllers, "HintController");
    // The durations are a pointer into `content`, set before the factory wakes.
    ctx->effectFactory = MakeConfigured<EffectFactory>(
        controllers, "EffectFactory", [&](EffectFactory& f) { f.durations = &content.effectDurations; });
    s.startItems = MakeOn<StartItemController>(controllers, "StartItemController");
    s.startItems->sceneContext = ctx;
    s.hardItems = MakeOn<HardItemManager>(controllers, "HardItemManager");
    s.hardItems->sceneContext = ctx;
    ctx->hardItemManager = s.hardItems;
    // Input and hint point at each other, so neither link can be set until both exist.
    s.input->hintController = s.hint;
    s.hint->_inputController = s.input;
    s.turnComplete->hintController = s.hint;

    // The top bar is registered after the board's controllers, so that its level start reads
    // the goals and moves the level state has just taken.
    s.topBar = UIIngameTopController::Create(s.root);
    s.topBar->sceneContext = ctx;
    // The goal part belongs to the top bar, which made it; the scene only keeps a pointer and
    // gives it the context.
    s.topGoal = s.topBar->goal;
    s.topGoal->sceneContext = ctx;
    // The success popup was made before the top bar, so this link has to wait until here.
    s.result->popUpLevelSuccess->uiIngameLeftPanel = s.topBar;
    // The item bar under the board, with the ready icon of waiting start boosters, and the layer
    // that dims the board while an item is chosen (between the tiles and the pieces it may hit).
    s.bottomBar = UIIngameBottomController::Create(s.root);
    // The start-item controller gets its ready icon only now, because the icon is part of the
    // bottom bar.
    s.startItems->IconReadyBooster = s.bottomBar->iconReadyBooster;
    // The item manager scales the blocker by half the screen size in pixels; its parent brings
    // that to world units (1280 x 720 covers 19.2 x 10.8 units around the board).
    engine::GameObject* blockerRoot = engine::GameObject::Create("ItemBlockerRoot", s.root);
    blockerRoot->transform().set_localPosition({4, 4, 0});
    // Half of 1280 is 640, and 640 x 0.03 = 19.2; half of 720 is 360, and 360 x 0.03 = 10.8.
    // Centred on (4, 4), the blocker covers x from -5.6 to 13.6 and y from -1.4 to 9.4.
    blockerRoot->transform().set_localScale({0.03f, 0.03f, 1});
    engine::GameObject* itemBlocker = engine::GameObject::Create("ItemBlocker", blockerRoot);
    auto* dim = itemBlocker->AddComponent<engine::SpriteRenderer>();
    dim->sprite = "ingame_item_dim";
    dim->color = {0, 0, 0, 0.6f};
    // Order 6 lies above the cells and tiles registered in this file, which use 0 and 1 in the
    // same layer.
    dim->SetSorting("Tile", 6);
    // Off from the start, since an active blocker would dim the board with no item chosen.
    itemBlocker->SetActive(false);
    s.hardItems->blocker = itemBlocker;

    // Made after all the controllers because its setup lists them. The list and the context are
    // complete before it wakes, and the context's own gameManager pointer is already set by then.
    s.gameManager = MakeConfigured<GameManager>(s.root, "GameManager", [&](GameManager& gm) {
        for (int i = 0; i < controllers->transform().childCount(); ++i)
            gm.refControllers.push_back(controllers->transform().GetChild(i)->gameObject());
        // The two bars are not children of Controllers, so they are added by hand: the top bar at
        // 14, after the board's controllers, and the bottom bar at 15.
        gm.refControllers.push_back(s.topBar->gameObject());
        gm.refControllers.push_back(s.bottomBar->gameObject());
        gm.context = ctx;
        gm.sceneContext = ctx;
        ctx->gameManager = &gm;
    });

    s.background = IngameBackground::Create(s.root);

    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera", s.root);
    cameraObject->tag = "MainCamera";
    // The camera shares the blocker's x of 4 but sits 0.6 higher, and looks from 10 units in front
    // of the board's plane.
    cameraObject->transform().set_localPosition({4, 4.6f, -10});
    s.camera = cameraObject->AddComponent<engine::Camera>();
    // Taken as half the view height, 6.2 shows y from 4.6 - 6.2 = -1.6 to 4.6 + 6.2 = 10.8.
    s.camera->orthographicSize = 6.2f;
    // Comes last, when every context field that Build fills has been given its value.
    ctx->CheckComplete();
    return s;
}

// The part shared by both ways of starting a level. It needs a scene made by Build, as it uses the
// parser, the storage and the GameManager without a check.
void BoardScene::StartLevelState(const LevelData& record) {
    // Behind the board: the picture of the episode being played.
    if (background)
        background->Show(DataManager::EpisodeProgress().GetIngameBG());
    // The level's clock starts now; the level-start statistics and events go out.
    LevelData level = record;
    // The time is set on a copy, so the caller's record stays as it was and can be used to start
    // the level again.
    level.startTimeStamp = engine::Time::realtimeSinceStartup();
    // Parsing comes before the statistics and events, so a record that throws here is not counted
    // as a started level.
    parser->Parse(level, *mapDataManager, *storage);
    DataManager::StatisticInfo().LevelStart();
    AppEventManager::AppEvent_INITIAL_LAUNCH_FUNNEL_forLevelPlay(level.gid, true);
    AppEventManager::AppEvent_LEVEL_STARTED(level.gid, level.game_mode);
    // The store is optional: without one the two marks are left out and the level starts all the
    // same.
    if (NestwellGlobalDataStorage* store = context->levelStore()) {
        store->isPredictionSessionPending = true;
        store->casUseUserPredictionData = true;
    }
    // Move balancing by the player's streak, on the game data's balancing rows.
    const UserStatisticInfo& statistics = DataManager::StatisticInfo();
    // Kept in the scene, not in a local, because its address is passed on below. That address
    // stays good after this function returns only while this BoardScene object stays where it is.
    balancingTables = DataManager::GameInfo().BalancingTables();
    storage->LevelStart(level, {statistics.current_level_success_count, statistics.current_level_fail_count,
                                &balancingTables});
    // The storage must have its level state by now: controllers read it as they start, for example
    // the goal row takes its codes and counts from there.
    gameManager->StartControllers();
}

void BoardScene::StartLevel(const LevelData& level) {
    StartLevelState(level);
    // ShowBoard is not called on this path; the GameManager goes on from the popup to the board's
    // appearance.
    gameManager->ShowLevelStartPopup();
}

void BoardScene::StartLevelShown(const LevelData& level) {
    StartLevelState(level);
    ShowBoard();
}

// Needs the cells to exist, so it can only follow the start of the controllers, which builds the
// board. It activates objects and never deactivates one, so a second call does no harm.
void BoardScene::ShowBoard() {
    for (TileSlot* cell : mapDataManager->GetAllSlots()) {
        // The whole cell is skipped, so a piece connected to a BLOCKING cell is not activated here
        // either.
        if (cell->currentState == TILE_SLOT_STATE::BLOCKING)
            continue;
        cell->gameObject()->SetActive(true);
        if (Block* block = cell->connectedBlock()) {
            block->gameObject()->SetActive(true);
            // The cover is activated separately from its piece, and only where the piece has one.
            if (BlockCover* cover = block->GetBlockCover())
                cover->gameObject()->SetActive(true);
        }
    }
}
