#include "board/model/IBoardContext.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/SceneScope.h"
#include "framework/services/SharedLog.h"

IBoardContext* IBoardContext::Current() {
    // Asked a few million times a run (every accessor of a scene service): the answer is kept
    // while the current scope and every binding stay as they were.
    static engine::SceneScope* keptScope = nullptr;
    static IBoardContext* kept = nullptr;
    static uint64_t keptChanges = ~uint64_t{0};
    engine::SceneScope* scope = engine::SceneScope::Current();
    if (scope == keptScope && engine::DiContainer::Changes() == keptChanges)
        return kept;
    kept = scope ? scope->container().Resolve<IBoardContext>() : nullptr;
    keptScope = scope;
    keptChanges = engine::DiContainer::Changes();
    return kept;
}

void IBoardContext::MissingGuaranteed(std::string_view what) {
    const std::string message = "board scene: no " + std::string(what) + " where the scene guarantees one";
    VexaFramework::SharedLog::Error(message);
    // The run stops here: the message also goes where it is seen whatever the log's state.
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

void IBoardContext::MissingOptional(std::string_view what, bool& reported) {
    if (reported)
        return;
    reported = true;
    VexaFramework::SharedLog::Warning("board scene: no " + std::string(what) + "; going on without it");
}
