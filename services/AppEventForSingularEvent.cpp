/*
 * Records attribution events: each public call gives a name and a small map to Send, which files
 * them under AttributionSink with no value to sum. The map is local to the call, so these events
 * leave the shared dicParam of the app events untouched.
 */
#include "services/AppEventForSingularEvent.h"

#include "services/AnalyticsService.h"

namespace {

void Send(const std::string& name, platform::AnalyticsParams params) {
    AnalyticsService* service = AnalyticsService::Instance();
    // Without a service instance the event is dropped silently.
    if (!service)
        return;
    service->recorder().Record(
        {platform::AnalyticsRecorder::AttributionSink, name, std::move(params), std::nullopt});
}

}  // namespace

void AppEventForSingularEvent::SendAppEvent(const std::string& appeventType) {
    Send(appeventType, {});
}

void AppEventForSingularEvent::SendADEventImpression(const std::string& appeventType,
                                                     const std::string& af_ad_type) {
    Send(appeventType, {{"af_ad_type", af_ad_type}});
}

void AppEventForSingularEvent::SendCrossPromotionEvent(const std::string& appeventType) {
    Send(appeventType, {});
}
