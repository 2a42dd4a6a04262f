/*
 * Names each object's log after its runtime class when it wakes.
 */
#include "framework/UIObjectBase.h"

#include <typeinfo>

#include "framework/TypeName.h"

void UIObjectBase::Awake() {
    myLog = VexaFramework::TLog(VexaFramework::DottedTypeName(typeid(*this)), true);
}
