#pragma once
// The lobby's seasonal sale alert: shown while the sale-period flag of `ContentsData` is on, for
// as long as the icon lives (made active, so that it hears the flag from its creation on).
#include "engine/core/Component.h"

class UIXmas2020SaleAlertIcon : public engine::Component {
public:
    void Awake() override;
};
