/*
 * Fills "{index:spec}" placeholders in a text with formatted arguments. TryFormat copies the
 * literal parts and hands each placeholder to FormatValue, which picks plain text, a letter format
 * (D, X, N, F) or a custom pattern of "0#,." characters. Formats with a fraction work on decimal
 * digit strings: ToDecimal makes them, Round shortens or pads them, and Group and Join put them
 * together. Problems travel up as a Failure until Format swaps them for the unformatted text.
 */
#include "engine/io/TextFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace engine {

namespace {

// Limits the zeros a format can ask for, in letter precisions and custom patterns alike: 60 is
// accepted, 61 is a Failure.
constexpr int kMaxPrecision = 60;

// A number as sign and decimal digits, the form every numeric format works on.
struct Decimal {
    bool negative = false;
    std::string integer;   // at least one digit, no leading zeros except "0"
    std::string fraction;  // may be empty
};

bool IsInteger(const FormatArg::Value& v) {
    return std::holds_alternative<int64_t>(v) || std::holds_alternative<uint64_t>(v);
}

bool IsNumber(const FormatArg::Value& v) {
    return IsInteger(v) || std::holds_alternative<float>(v) || std::holds_alternative<double>(v);
}

// Magnitude of an integer argument with its sign.
std::pair<bool, uint64_t> IntegerParts(const FormatArg::Value& v) {
    // The magnitude is computed in unsigned arithmetic because the lowest int64_t has no positive
    // counterpart; it comes out as 9223372036854775808.
    if (auto* s = std::get_if<int64_t>(&v)) {
        if (*s < 0)
            return {true, uint64_t(0) - uint64_t(*s)};
        return {false, uint64_t(*s)};
    }
    return {false, std::get<uint64_t>(v)};
}

// Gives the fewest digits that read back as the same value, without an exponent. Keeping the
// argument's own type matters: 0.1f gives "0.1", but widened to double it would give
// "0.10000000149011612".
template <class F>
std::string ShortestFixed(F value) {
    // Fixed notation of a double can take more than 300 characters, at both the large and the
    // small end of its range.
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::optional<std::string> NonFinite(double v) {
    if (std::isnan(v))
        return std::string("NaN");
    if (std::isinf(v))
        return std::string(v < 0 ? "-Infinity" : "Infinity");
    return std::nullopt;
}

// Takes numbers only: a bool or a string would reach IntegerParts, where std::get throws.
double AsDouble(const FormatArg::Value& v) {
    if (auto* f = std::get_if<float>(&v))
        return *f;
    if (auto* d = std::get_if<double>(&v))
        return *d;
    auto [neg, mag] = IntegerParts(v);
    return neg ? -double(mag) : double(mag);
}

// The value must be a finite number. Callers deal with NaN and infinities first, since their text
// has no digits to work on.
Decimal ToDecimal(const FormatArg::Value& v) {
    Decimal d;
    if (IsInteger(v)) {
        auto [neg, mag] = IntegerParts(v);
        d.negative = neg;
        d.integer = std::to_string(mag);
        return d;
    }
    std::string text = std::holds_alternative<float>(v) ? ShortestFixed(std::get<float>(v))
                                                        : ShortestFixed(std::get<double>(v));
    if (!text.empty() && text[0] == '-') {
        d.negative = true;
        text.erase(0, 1);
    }
    auto dot = text.find('.');
    d.integer = text.substr(0, dot);
    if (dot != std::string::npos)
        d.fraction = text.substr(dot + 1);
    if (d.integer.empty())
        d.integer = "0";
    return d;
}

// Also true when both digit strings are empty, which Custom relies on after it strips leading
// zeros.
bool IsZero(const Decimal& d) {
    return d.integer.find_first_not_of('0') == std::string::npos &&
           d.fraction.find_first_not_of('0') == std::string::npos;
}

// Rounds to `decimals` fraction digits, half away from zero, and pads with zeros.
void Round(Decimal& d, size_t decimals) {
    if (d.fraction.size() <= decimals) {
        d.fraction.append(decimals - d.fraction.size(), '0');
        return;
    }
    // One digit decides, and it comes from the shortest decimal text, not the binary value: 2.675
    // to two decimals gives 2.68, although the stored double lies slightly below 2.675.
    bool up = d.fraction[decimals] >= '5';
    d.fraction.resize(decimals);
    if (!up)
        return;
    // Both parts are joined so that a carry can cross the point. 9.995 to two decimals becomes
    // "999", carries to "000", gains a leading "1" and is split again as "10" and "00".
    std::string digits = d.integer + d.fraction;
    size_t i = digits.size();
    while (i > 0) {
        --i;
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            break;
        }
        if (i == 0)
            digits.insert(digits.begin(), '1');
    }
    d.integer = digits.substr(0, digits.size() - decimals);
    d.fraction = digits.substr(digits.size() - decimals);
}

// Puts a comma wherever the number of digits still to come is a multiple of three: "1234567"
// becomes "1,234,567". Expects digits without a sign.
std::string Group(const std::string& digits) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string Join(const Decimal& d, bool grouped) {
    std::string out;
    // Tested after rounding, so -0.001 with two decimals reads "0.00", not "-0.00".
    if (d.negative && !IsZero(d))
        out += '-';
    out += grouped ? Group(d.integer) : d.integer;
    if (!d.fraction.empty()) {
        out += '.';
        out += d.fraction;
    }
    return out;
}

std::string DefaultText(const FormatArg::Value& v) {
    if (IsInteger(v)) {
        auto [neg, mag] = IntegerParts(v);
        return (neg ? "-" : "") + std::to_string(mag);
    }
    // Texts and bools must be handled before AsDouble below, which accepts only numbers.
    if (auto* b = std::get_if<bool>(&v))
        return *b ? "True" : "False";
    if (auto* s = std::get_if<std::string>(&v))
        return *s;
    if (auto bad = NonFinite(AsDouble(v)))
        return *bad;
    char buf[64];
    // Without a format argument, to_chars picks the shorter of fixed and exponent notation, so
    // 1e20 becomes "1e+20" and then "1E+20" with the capital set below.
    auto r = std::holds_alternative<float>(v) ? std::to_chars(buf, buf + sizeof buf, std::get<float>(v))
                                              : std::to_chars(buf, buf + sizeof buf, std::get<double>(v));
    std::string text(buf, r.ptr);
    auto e = text.find('e');
    if (e != std::string::npos)
        text[e] = 'E';
    return text;
}

// Formats a number by a pattern: "0" is a digit that is always shown, "#" one shown only when
// needed, and a comma asks for groups of three. Other characters are a Failure.
Result<std::string> Custom(const FormatArg::Value& v, std::string_view pattern) {
    if (pattern.find_first_not_of("0#,.") != std::string_view::npos)
        return Failure("unknown format \"" + std::string(pattern) + "\"");
    auto dot = pattern.find('.');
    std::string_view intPart = pattern.substr(0, dot);
    std::string_view fracPart = dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
    if (fracPart.find_first_of(",.") != std::string_view::npos)
        return Failure("unsupported format \"" + std::string(pattern) + "\"");
    bool grouped = false;
    size_t minInteger = 0;
    bool seenZero = false;
    for (size_t i = 0; i < intPart.size(); ++i) {
        char c = intPart[i];
        if (c == ',') {
            // A comma counts as grouping only when a digit placeholder follows it: "#,##0" passes,
            // "0," is refused.
            if (intPart.find_first_of("0#", i + 1) == std::string_view::npos)
                return Failure("unsupported format \"" + std::string(pattern) + "\"");
            grouped = true;
            continue;
        }
        if (c == '0')
            seenZero = true;
        // From the first "0" on, each placeholder demands a digit, even a "#": "#,##0" needs one
        // digit, "0,000" needs four and "0#" needs two.
        if (seenZero)
            ++minInteger;
    }
    size_t maxFraction = fracPart.size();
    // Digits up to the last "0" are kept even when zero, the rest only when needed. With "0.0#"
    // the minimum is 1 and the maximum 2, so 1 gives "1.0", 1.5 gives "1.5" and 1.256 gives
    // "1.26".
    size_t minFraction =
        fracPart.find_last_of('0') == std::string_view::npos ? 0 : fracPart.find_last_of('0') + 1;
    if (minInteger > kMaxPrecision || maxFraction > kMaxPrecision)
        return Failure("format \"" + std::string(pattern) + "\" is too long");
    if (auto bad = NonFinite(AsDouble(v)); bad && !IsInteger(v))
        return *bad;
    Decimal d = ToDecimal(v);
    Round(d, maxFraction);
    while (d.fraction.size() > minFraction && d.fraction.back() == '0') d.fraction.pop_back();
    // Strips a lone "0" too, so the pattern alone decides whether a zero stands before the point:
    // 0.5 is ".5" with "#.##" and "0.50" with "0.00".
    d.integer.erase(0, d.integer.find_first_not_of('0'));
    if (d.integer.size() < minInteger)
        d.integer.insert(0, minInteger - d.integer.size(), '0');
    std::string out;
    if (d.negative && !IsZero(d))
        out += '-';
    // Padding zeros are already in place and are grouped with the rest: 7 with "0,000" gives
    // "0,007".
    out += grouped ? Group(d.integer) : d.integer;
    if (!d.fraction.empty())
        out += "." + d.fraction;
    if (out.empty() || out == "-")
        out += "0";  // C#'s "#" for zero is an empty text; a number reads better
    return out;
}

}  // namespace

Result<std::string> TextFormat::FormatValue(const FormatArg& arg, std::string_view spec) {
    const auto& v = arg.value();
    if (spec.empty())
        return DefaultText(v);
    // A spec on a text or a bool is ignored, not refused, so even an unknown one causes no Failure
    // here.
    if (std::holds_alternative<std::string>(v) || std::holds_alternative<bool>(v))
        return DefaultText(v);

    char letter = spec[0];
    // The first character chooses the path: a letter starts a standard format, anything else is
    // taken as a custom pattern.
    bool standard = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!standard)
        return Custom(v, spec);

    std::optional<int> precision;
    if (spec.size() > 1) {
        int p = 0;
        auto digits = spec.substr(1);
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), p);
        // The whole rest must be a number, so "N2x" fails. from_chars accepts a minus sign, hence
        // the separate test for p < 0.
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || p < 0)
            return Failure("unknown format \"" + std::string(spec) + "\"");
        if (p > kMaxPrecision)
            return Failure("format precision above " + std::to_string(kMaxPrecision));
        precision = p;
    }
    switch (letter) {
        case 'D':
        case 'd': {
            if (!IsInteger(v))
                return Failure("format \"" + std::string(spec) + "\" needs an integer");
            auto [neg, mag] = IntegerParts(v);
            std::string digits = std::to_string(mag);
            // The precision counts digits, not the sign: -42 with "D5" gives "-00042".
            if (precision && digits.size() < size_t(*precision))
                digits.insert(0, size_t(*precision) - digits.size(), '0');
            return (neg ? "-" : "") + digits;
        }
        case 'X':
        case 'x': {
            if (!IsInteger(v))
                return Failure("format \"" + std::string(spec) + "\" needs an integer");
            uint64_t bits;
            // Arguments arrive widened to 64 bits. A negative value that fits in 32 bits is cut
            // back to them, so -1 gives "FFFFFFFF"; lower values show all sixteen digits.
            if (auto* s = std::get_if<int64_t>(&v))
                bits = (*s < 0 && *s >= INT32_MIN) ? uint64_t(uint32_t(int32_t(*s))) : uint64_t(*s);
            else
                bits = std::get<uint64_t>(v);
            std::string digits = letter == 'X' ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
            if (precision && digits.size() < size_t(*precision))
                digits.insert(0, size_t(*precision) - digits.size(), '0');
            return digits;
        }
        case 'N':
        case 'n':
        case 'F':
        case 'f': {
            if (!IsNumber(v))
                return Failure("format \"" + std::string(spec) + "\" needs a number");
            if (!IsInteger(v))
                if (auto bad = NonFinite(AsDouble(v)))
                    return *bad;
            Decimal d = ToDecimal(v);
            // Two decimals when the spec gives none: 1234.5 is "1,234.50" with "N" and "1234.50"
            // with "F".
            Round(d, size_t(precision.value_or(2)));
            return Join(d, letter == 'N' || letter == 'n');
        }
        default:
            return Failure("unknown format \"" + std::string(spec) + "\"");
    }
}

// Stops at the first problem and returns only its message, never a partly filled text. Arguments
// may be used in any order, repeatedly or not at all.
Result<std::string> TextFormat::TryFormat(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            // A doubled brace stands for one literal brace; the extra step of `i` skips its second
            // half.
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            return Failure("unmatched '}' at " + std::to_string(i));
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The placeholder ends at the first closing brace, so a spec cannot contain one.
        auto close = format.find('}', i + 1);
        if (close == std::string_view::npos)
            return Failure("unclosed '{' at " + std::to_string(i));
        std::string_view inside = format.substr(i + 1, close - i - 1);
        auto colon = inside.find(':');
        std::string_view indexText = inside.substr(0, colon);
        std::string_view spec =
            colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
        while (!indexText.empty() && indexText.back() == ' ') indexText.remove_suffix(1);
        size_t index = 0;
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // Spaces after the index were dropped above, so "{0 :N2}" works, but "{ 0}", "{-1}" and
        // "{}" are refused.
        if (indexText.empty() || r.ec != std::errc() || r.ptr != indexText.data() + indexText.size())
            return Failure("bad placeholder {" + std::string(inside) + "}");
        if (index >= args.size())
            return Failure("placeholder {" + std::string(inside) + "} has no argument (" +
                           std::to_string(args.size()) + " given)");
        auto piece = FormatValue(args[index], spec);
        if (!piece)
            return Failure(piece.error());
        out += piece.value();
        // The loop's own increment then moves past the closing brace.
        i = close;
    }
    return out;
}

// For callers that need some text in any case: on failure the format comes back as written,
// placeholders included, and the message is dropped.
std::string TextFormat::Format(std::string_view format, std::span<const FormatArg> args) {
    auto r = TryFormat(format, args);
    return r ? std::move(r).value() : std::string(format);
}

}  // namespace engine
