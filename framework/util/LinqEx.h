#pragma once
// Sequence queries over any container. The pointer forms stand for a sequence that may be
// missing: a null sequence throws std::invalid_argument("source is null").
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace VexaFramework {

class LinqEx {
public:
    template <class Seq>
    using Element = std::decay_t<decltype(*std::begin(std::declval<const Seq&>()))>;

    // The first element, or the element type's empty value when the sequence is empty.
    template <class Seq>
    static Element<Seq> FirstOrDefault(const Seq& source) {
        for (const auto& x : source) return x;
        return Element<Seq>{};
    }
    template <class Seq>
    static Element<Seq> FirstOrDefault(const Seq* source) {
        if (!source)
            throw std::invalid_argument("source is null");
        return FirstOrDefault(*source);
    }

    template <class Seq>
    static Element<Seq> LastOrDefault(const Seq& source) {
        Element<Seq> last{};
        for (const auto& x : source) last = x;
        return last;
    }
    template <class Seq>
    static Element<Seq> LastOrDefault(const Seq* source) {
        if (!source)
            throw std::invalid_argument("source is null");
        return LastOrDefault(*source);
    }

    // The last element for which the predicate holds (every element is tested), or the empty value.
    template <class Seq, class Pred>
    static Element<Seq> LastOrDefault(const Seq& source, Pred&& predicate) {
        Element<Seq> last{};
        for (const auto& x : source)
            if (predicate(x))
                last = x;
        return last;
    }
    template <class Seq, class Pred>
    static Element<Seq> LastOrDefault(const Seq* source, Pred&& predicate) {
        if (!source)
            throw std::invalid_argument("source is null");
        if constexpr (std::is_constructible_v<bool, const Pred&>)
            if (!static_cast<bool>(predicate))
                throw std::invalid_argument("predicate is null");
        return LastOrDefault(*source, std::forward<Pred>(predicate));
    }

    // True at the first element for which the predicate holds.
    template <class Seq, class Pred>
    static bool Any(const Seq& source, Pred&& predicate) {
        for (const auto& x : source)
            if (predicate(x))
                return true;
        return false;
    }
};

}  // namespace VexaFramework
