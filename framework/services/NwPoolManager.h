#pragma once
// The board's pieces and in-level effects, from the engine's named pools "Block" and "Effect".
// One lives in the level scene; the block factory and the in-level effect factory reach it
// through `instance()`.
//
//   Transform* t = NwPoolManager::instance()->GetBlock("GeneralBlock");
//   NwPoolManager::instance()->ReturnBlock(block);   // any component or object of the piece
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class PoolManager;
class SpawnPool;
}  // namespace engine

namespace VexaFramework {

class NwPoolManager : public engine::Component {
public:
    static inline const std::string BLOCK_POOL_NAME = "Block";
    static inline const std::string EFFECT_POOL_NAME = "Effect";

    static NwPoolManager* instance() { return _instance.Get(); }

    void Awake() override { _instance = this; }

    // The spawned copy's transform; null when no template has the name.
    engine::Transform* GetBlock(const std::string& templateName) {
        return Get(BLOCK_POOL_NAME, templateName);
    }
    void ReturnBlock(engine::GameObject* block) { Return(BLOCK_POOL_NAME, block); }
    void ReturnBlock(engine::Component* block) {
        Return(BLOCK_POOL_NAME, block ? block->gameObject() : nullptr);
    }
    engine::Transform* GetEffect(const std::string& templateName) {
        return Get(EFFECT_POOL_NAME, templateName);
    }
    void ReturnEffect(engine::GameObject* effect) { Return(EFFECT_POOL_NAME, effect); }
    void ReturnEffect(engine::Component* effect) {
        Return(EFFECT_POOL_NAME, effect ? effect->gameObject() : nullptr);
    }

private:
    engine::Transform* Get(const std::string& pool, const std::string& templateName);
    // An object the pool did not hand out is destroyed, so that it never lingers.
    void Return(const std::string& pool, engine::GameObject* obj);
    // The named pool of the current world's pools, found by name once per world.
    engine::SpawnPool& Pool(const std::string& pool);

    engine::PoolManager* _poolsOf = nullptr;
    engine::SpawnPool* _blockPool = nullptr;
    engine::SpawnPool* _effectPool = nullptr;

    static inline engine::WeakRef<NwPoolManager> _instance;
};

}  // namespace VexaFramework
