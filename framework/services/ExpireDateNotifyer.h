#pragma once
// A scene marker with an expiry date: from that date on (universal time, date only) CheckDay
// logs "Expire Day" and answers true. It checks once on its first frame.
//
// `expireDate` is read as "yyyy-MM-dd", "yyyy/MM/dd", "yyyy.MM.dd" or "yyyyMMdd" (an ISO time
// after the date is ignored); an unreadable date is logged as an error and never expires.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "framework/util/DateTime.h"

namespace VexaFramework {

class ExpireDateNotifyer : public engine::Component {
public:
    void Start() override { CheckDay(); }
    bool CheckDay() const;
    // The same test against a given moment.
    bool CheckDay(DateTime now) const;

    // The day of `text` as days since 1970-01-01, when it reads as a date.
    static std::optional<std::chrono::sys_days> ParseDate(const std::string& text);

    std::string expireDate;
};

}  // namespace VexaFramework
