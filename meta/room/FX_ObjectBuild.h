#pragma once
// A marker on the build effect's template; it has no behaviour of its own.
#include "engine/core/Component.h"

class FX_ObjectBuild : public engine::Component {};
