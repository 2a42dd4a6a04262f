#pragma once
// Scene marker that does nothing: the object stays.
#include "engine/Component.h"

class DestroyOnAmazon : public engine::Component {};
