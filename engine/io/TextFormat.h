#pragma once
// The format strings of the game's texts: numbered placeholders with the argument formats of a
// C#-like composite format, so that texts from the content tables and the server can be used as
// they stand.
//
//   TextFormat::Format("Level {0}", 25)                 -> "Level 25"
//   TextFormat::Format("episodedata{0:D3}-{1}", 1, 2)   -> "episodedata001-2"
//   TextFormat::Format("{0:N0} coins", 1234567)         -> "1,234,567 coins"
//
// Placeholders: "{index}" or "{index:format}"; "{{" and "}}" are literal braces. Formats:
//   (none)  integers in decimal, floats in their shortest exact form, bools "True"/"False"
//   Dn      integer, at least n digits, zero-padded ("-005")
//   Nn      number with thousands grouped by ',' and n decimals (default 2)
//   Fn      number with n decimals (default 2), no grouping
//   Xn, xn  integer in upper- or lower-case hexadecimal, at least n digits
//   custom  a pattern of '0', '#', ',' and '.': "00" (two digits at least), "##,##0", "0.0#"
// Decimals round half away from zero on the number's shortest decimal form (0.25 -> "0.3" with F1).
// Texts ignore the format. A bad format string, an unknown format or a missing argument makes
// Format give the raw format string back (TryFormat says what was wrong); nothing throws.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Result.h"

namespace engine {

class FormatArg {
public:
    template <class T>
    requires std::integral<T> FormatArg(T v) {
        if constexpr (std::is_same_v<T, bool>)
            value_ = v;
        else if constexpr (std::is_signed_v<T>)
            value_ = static_cast<int64_t>(v);
        else
            value_ = static_cast<uint64_t>(v);
    }
    FormatArg(float v) : value_(v) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(std::string v) : value_(std::move(v)) {}

    using Value = std::variant<int64_t, uint64_t, float, double, bool, std::string>;
    const Value& value() const { return value_; }

private:
    Value value_;
};

class TextFormat {
public:
    static Result<std::string> TryFormat(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(std::string_view format, std::span<const FormatArg> args);

    template <class... Args>
    requires(std::is_constructible_v<FormatArg, Args&&>&&...) static std::string
        Format(std::string_view format, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return Format(format, std::span<const FormatArg>());
        } else {
            const FormatArg list[] = {FormatArg(std::forward<Args>(args))...};
            return Format(format, std::span<const FormatArg>(list));
        }
    }
    template <class... Args>
    requires(std::is_constructible_v<FormatArg, Args&&>&&...) static Result<std::string> TryFormatArgs(
        std::string_view format, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return TryFormat(format, std::span<const FormatArg>());
        } else {
            const FormatArg list[] = {FormatArg(std::forward<Args>(args))...};
            return TryFormat(format, std::span<const FormatArg>(list));
        }
    }

    // One value with one format ("D3", "N0", "00"...); an error for a format that does not apply.
    static Result<std::string> FormatValue(const FormatArg& arg, std::string_view spec);
};

}  // namespace engine
