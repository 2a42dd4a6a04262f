#pragma once
// A scene behaviour with its own tagged log. When it wakes it tags itself with its own class's
// full name and switches logging on (which, as with TLog, applies to the shared logger).
#include <string>

#include "engine/core/Component.h"

namespace VexaFramework {

class TGFBehaviour : public engine::Component {
public:
    void Awake() override;
    void InitLog(const std::string& tag, bool logEnable);
    // Logs at information level with the tag; the behaviour's own flag is not consulted.
    void Log(const std::string& message) const;

    std::string sTag;
    bool isLogEnabled = true;
};

}  // namespace VexaFramework
