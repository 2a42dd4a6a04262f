#pragma once
// Raised when a turn step has no controller, a registration breaks the registry's rules, or a
// step is handed a payload of the wrong kind.
#include <stdexcept>

class LogicError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
