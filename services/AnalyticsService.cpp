/*
 * Owns the recorder and builds a default one on first use, so recorder() has an object to return.
 */
#include "services/AnalyticsService.h"

// The previous recorder is destroyed here, so a reference taken earlier from recorder() must not
// be kept across this call.
void AnalyticsService::SetRecorder(std::unique_ptr<platform::AnalyticsRecorder> recorder) {
    recorder_ = std::move(recorder);
}

platform::AnalyticsRecorder& AnalyticsService::recorder() {
    if (!recorder_)
        recorder_ = std::make_unique<platform::AnalyticsRecorder>();
    return *recorder_;
}
