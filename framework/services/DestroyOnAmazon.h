#pragma once
// Scene marker that does nothing: the object stays.
#include "engine/core/Component.h"

class DestroyOnAmazon : public engine::Component {};
