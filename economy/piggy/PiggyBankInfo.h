#pragma once
// The piggy bank as the device holds it: the server's record of the current piggy. Empty until
// the first piggy reply arrives.
#include <optional>

#include "net/LiveEventRecords.h"

class PiggyBankInfo {
public:
    // The last piggy record the server sent, if any.
    const std::optional<VexaFramework::Network::PiggyBankData>& Data() const { return _data; }
    void SetData(const VexaFramework::Network::PiggyBankData& data) { _data = data; }

private:
    std::optional<VexaFramework::Network::PiggyBankData> _data;
};
