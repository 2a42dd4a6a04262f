/*
 * Copies the sale-period flag into the object's active state through one subscription, tied to the
 * icon by `AddTo`; the weak reference makes a call after the icon's end do nothing.
 */
#include "economy/sales/UIXmas2020SaleAlertIcon.h"

#include "economy/live/ContentsData.h"
#include "engine/core/GameObject.h"

void UIXmas2020SaleAlertIcon::Awake() {
    ContentsData* live = ContentsData::Instance();
    if (!live)
        return;
    engine::WeakRef<UIXmas2020SaleAlertIcon> self(this);
    // The current value first, then every change.
    live->IsXMasSaleEventPeriod.AsObservable()
        .Subscribe([self](bool on) {
            if (UIXmas2020SaleAlertIcon* icon = self.Get())
                icon->gameObject()->SetActive(on);
        })
        .AddTo(this);
}
