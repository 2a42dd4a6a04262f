#pragma once
// A web GET of a text, for the text loader: the callback runs once, on the main thread, after
// the call returned, with (true, body) or (false, error text).
#include <functional>
#include <string>

namespace VexaFramework {

class WebText {
public:
    static void Get(const std::string& url,
                    std::function<void(bool ok, const std::string& bodyOrError)> callback);
};

}  // namespace VexaFramework
