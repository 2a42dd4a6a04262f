#pragma once
// Typed reads of one request object. A member that is absent reads as its default (the client's
// records leave nothing out, but an older client may); a member of the wrong type, an integer
// outside 32 bits or an over-long text is a ProtocolError naming the member.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestwell::server {

class RequestFields {
public:
    static constexpr size_t kMaxText = 4096;

    explicit RequestFields(const nlohmann::json& object) : _object(object) {}

    bool Has(const std::string& name) const { return _object.contains(name); }
    int32_t Int(const std::string& name, int32_t fallback = 0) const;
    bool Flag(const std::string& name, bool fallback = false) const;
    std::string Text(const std::string& name, const std::string& fallback = {}) const;
    std::vector<int32_t> IntList(const std::string& name) const;

    const nlohmann::json& Object() const { return _object; }

private:
    const nlohmann::json& _object;
};

}  // namespace nestwell::server
