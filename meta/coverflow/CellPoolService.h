#pragma once
// The registry of carousel card templates by card name. The lobby empties it on every entry; each
// carousel registers the template of its cards when it is made.
#include <map>
#include <string>

#include "framework/services/Singleton.h"

namespace CoverFlow {

class UICoverflowCellBase;

// A card template: the card kind's name (its `CellName`) and the engine template that builds it.
struct CellTemplate {
    std::string cellName;
    std::string templateName;
    bool IsSet() const { return !cellName.empty() && !templateName.empty(); }
};

class CellPoolService : public Singleton<CellPoolService> {
public:
    void Init() { dicPrefabs.clear(); }
    // Adds or replaces the template under its card name.
    void RegisterCell(const CellTemplate& cellTemplate) {
        dicPrefabs[cellTemplate.cellName] = cellTemplate.templateName;
    }
    // A new card from the template registered under `name`, switched on under `owner`. Throws
    // std::runtime_error "No Prefab registered for NAME" when none is, or when the template makes
    // no card.
    UICoverflowCellBase* CreateCell(const std::string& name, engine::Transform* owner);

    std::map<std::string, std::string> dicPrefabs;
};

}  // namespace CoverFlow
