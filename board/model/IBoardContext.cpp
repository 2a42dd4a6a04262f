/*
 * Finds the running scene's context through its scene scope and reports missing services. A
 * guaranteed one ends the run, an optional one costs a single warning per flag.
 */
#include "board/model/IBoardContext.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/SceneScope.h"
#include "framework/services/SharedLog.h"

IBoardContext* IBoardContext::Current() {
    engine::SceneScope* scope = engine::SceneScope::Current();
    return scope ? scope->container().Resolve<IBoardContext>() : nullptr;
}

void IBoardContext::MissingGuaranteed(std::string_view what) {
    const std::string message = "board scene: no " + std::string(what) + " where the scene guarantees one";
    VexaFramework::SharedLog::Error(message);
    // The run stops here: the message also goes where it is seen whatever the log's state.
    std::fprintf(stderr, "%s\n", message.c_str());
    // abort runs no destructors, so both messages have to be issued before it.
    std::abort();
}

void IBoardContext::MissingOptional(std::string_view what, bool& reported) {
    if (reported)
        return;
    reported = true;
    VexaFramework::SharedLog::Warning("board scene: no " + std::string(what) + "; going on without it");
}
