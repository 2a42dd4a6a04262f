/*
 * Collects the functions that clear each singleton type's quit flag, each once, and runs them
 * together.
 */
#include <algorithm>
#include <vector>

#include "framework/services/Singleton.h"

namespace {
std::vector<void (*)()>& Flags() {
    static std::vector<void (*)()> flags;
    return flags;
}
}  // namespace

void SingletonQuitFlags::Add(void (*clear)()) {
    std::vector<void (*)()>& flags = Flags();
    if (std::find(flags.begin(), flags.end(), clear) == flags.end())
        flags.push_back(clear);
}

void SingletonQuitFlags::ClearAll() {
    std::vector<void (*)()> flags;
    // Emptied before the calls, so each new run registers afresh.
    flags.swap(Flags());
    for (void (*clear)() : flags) clear();
}
