/*
 * Tags a behaviour's messages and sends them to the shared logger.
 */
#include "framework/services/TGFBehaviour.h"

#include "framework/services/SharedLog.h"
#include "framework/util/TypeName.h"

namespace VexaFramework {

void TGFBehaviour::Awake() {
    // typeid on the dereferenced object gives the most derived class, so subclasses need no tag of
    // their own.
    InitLog(DottedTypeName(typeid(*this)), true);
}

void TGFBehaviour::InitLog(const std::string& tag, bool logEnable) {
    sTag = tag;
    isLogEnabled = logEnable;
    SharedLog::set_logEnabled(logEnable);
}

void TGFBehaviour::Log(const std::string& message) const {
    SharedLog::Write(LogType::Log, "[" + sTag + "] " + message);
}

}  // namespace VexaFramework
