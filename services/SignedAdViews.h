#pragma once
// The ad network's signed records of rewarded videos watched to their reward, kept by placement
// (the `Enum_AD_Type` name) until the reward's message to the server takes them: the server pays
// a view reward only for a signed view it has not seen. The mediation keeps each one as the
// network reports it, just before the caller hears "rewarded".
#include <map>
#include <optional>
#include <string>

#include "framework/services/Singleton.h"
#include "platform/AdProvider.h"

class SignedAdViews : public Singleton<SignedAdViews> {
public:
    void Keep(const std::string& placement, platform::SignedAdView view) {
        views_[placement] = std::move(view);
    }
    // The latest view of that placement, once.
    std::optional<platform::SignedAdView> Take(const std::string& placement) {
        auto it = views_.find(placement);
        if (it == views_.end())
            return std::nullopt;
        platform::SignedAdView view = std::move(it->second);
        views_.erase(it);
        return view;
    }

private:
    std::map<std::string, platform::SignedAdView> views_;
};
