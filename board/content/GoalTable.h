#pragma once
// Goal code -> count, kept in the order the goals were first named (the goal display and the
// goal rows show them in that order). A level has a handful of goals, so lookups are a short scan.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GoalTable {
public:
    using Entry = std::pair<std::string, int32_t>;

    // Sets the count of a code; a code met again keeps its place and takes the new count.
    void Set(std::string_view code, int32_t count) {
        if (int32_t* existing = Find(code)) {
            *existing = count;
            return;
        }
        _entries.emplace_back(std::string(code), count);
    }
    int32_t* Find(std::string_view code) {
        for (auto& [key, count] : _entries)
            if (key == code)
                return &count;
        return nullptr;
    }
    const int32_t* Find(std::string_view code) const { return const_cast<GoalTable*>(this)->Find(code); }
    bool Contains(std::string_view code) const { return Find(code) != nullptr; }

    void clear() { _entries.clear(); }
    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool operator==(const GoalTable&) const = default;

private:
    std::vector<Entry> _entries;
};
