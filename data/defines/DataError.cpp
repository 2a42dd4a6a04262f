/*
 * Builds the exception's message from source, field and reason, and keeps the three parts for
 * separate reading.
 */
#include "data/defines/DataError.h"

#include <utility>

namespace {

std::string Compose(const std::string& source, const std::string& field, const std::string& reason) {
    // An empty field leaves no gap: "a.json", "" and "missing" give "a.json: missing".
    std::string text = source;
    if (!field.empty())
        text += ": " + field;
    text += ": " + reason;
    return text;
}

}  // namespace

// The base is built before the members, so Compose reads the arguments before they are moved from.
DataError::DataError(std::string source, std::string field, std::string reason)
    : std::runtime_error(Compose(source, field, reason)),
      _source(std::move(source)),
      _field(std::move(field)),
      _reason(std::move(reason)) {}
