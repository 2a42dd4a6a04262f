#pragma once
// The error for outside data that cannot be used: a content file, a cache file or a level record
// that is missing, is not valid JSON, or has a field of the wrong shape. It names where the data
// came from (a file path or a record) and the field, so that the fault can be found at once.
#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
public:
    // `field` may be empty when the fault concerns the whole source (a missing file).
    DataError(std::string source, std::string field, std::string reason);

    const std::string& source() const { return _source; }
    const std::string& field() const { return _field; }
    const std::string& reason() const { return _reason; }

private:
    std::string _source;
    std::string _field;
    std::string _reason;
};
