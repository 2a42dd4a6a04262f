/*
 * Keeps a list of scene scopes in creation order, from which Current picks the newest living one.
 * A scope leaves the list in OnDestroy or, failing that, in its destructor.
 */
#include "engine/core/SceneScope.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<SceneScope*>& Scopes() {
    static std::vector<SceneScope*> scopes;
    return scopes;
}
}  // namespace

SceneScope::SceneScope() : container_(&Project()) {
    Scopes().push_back(this);
}

SceneScope::~SceneScope() {
    container_.Clear();
    // Finds nothing to erase when OnDestroy came first.
    std::erase(Scopes(), this);
}

void SceneScope::OnDestroy() {
    // The scene's objects are going: let nothing resolve them any more.
    container_.Clear();
    std::erase(Scopes(), this);
}

SceneScope* SceneScope::Current() {
    auto& scopes = Scopes();
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it)
        if (!(*it)->destroyed())
            return *it;
    return nullptr;
}

DiContainer& SceneScope::Project() {
    static DiContainer project;
    return project;
}

}  // namespace engine
