/*
 * Builds the logger in Awake, where typeid(*this) yields the most derived class.
 */
#include "framework/ui/UIObjectBase.h"

#include <typeinfo>

#include "framework/util/TypeName.h"

void UIObjectBase::Awake() {
    myLog = VexaFramework::TLog(VexaFramework::DottedTypeName(typeid(*this)), true);
}
