#pragma once
// A window that opens and closes (the blueprint effect and the cutscene of the meta game derive
// from it): a logger tagged with the window's class name, made when it wakes.
#include "framework/services/TLog.h"
#include "framework/ui/UIObject.h"

class UIObjectBase : public UIObject {
public:
    void Awake() override;
    virtual void UIOpen() = 0;
    virtual void UIClose() = 0;

    VexaFramework::TLog myLog;
};
