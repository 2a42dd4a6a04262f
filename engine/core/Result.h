#pragma once
// The outcome of an operation on outside data (a file, a reply, a downloaded bundle): a value, or
// the text of what went wrong. Bad outside data is expected, so it is reported, never thrown
// through the frame.
//
//   Result<Record> r = Json::Parse<Record>(text);
//   if (!r) log(r.error()); else use(r.value());
//   return Failure("cannot open " + path);      // inside a function returning Result<T>
#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Failure {
    explicit Failure(std::string text) : message(std::move(text)) {}
    std::string message;
};

template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    T value_or(T fallback) const { return ok() ? std::get<0>(state_) : std::move(fallback); }

    // Empty when ok().
    const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_);
    }

private:
    std::variant<T, std::string> state_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), message_(std::move(failure.message)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return message_; }

private:
    bool failed_ = false;
    std::string message_;
};

}  // namespace engine
