/*
 * Holds the metrics that text layout measures with, and the built-in estimate that adds up one
 * advance per code point. The estimate serves while g_current is null. g_generation counts real
 * changes of the pointer, so setting the same instance again does not make cached layouts stale.
 */
#include "engine/render/FontMetrics.h"

#include "engine/io/Utf8.h"

namespace engine {

namespace {
const EstimatedFontMetrics g_estimate;
const FontMetrics* g_current = nullptr;
uint32_t g_generation = 1;
}  // namespace

const FontMetrics& FontMetrics::Current() {
    return g_current ? *g_current : g_estimate;
}

void FontMetrics::SetCurrent(const FontMetrics* metrics) {
    if (metrics == g_current)
        return;
    g_current = metrics;
    ++g_generation;
}

uint32_t FontMetrics::Generation() {
    return g_generation;
}

// The narrow characters must be tested before the general ASCII width, which would take them too.
// "Hi!" at 20 pixels is 0.55 + 0.3 + 0.3 = 1.15 sizes, so 23 pixels.
float EstimatedFontMetrics::Advance(char32_t cp) {
    if (cp == ' ' || cp == '.' || cp == ',' || cp == ':' || cp == ';' || cp == '!' || cp == '\'' ||
        cp == '|' || cp == 'i' || cp == 'l' || cp == 'I')
        return 0.3f;
    if (cp < 0x80)
        return 0.55f;
    // Zero-width characters and combining accents take no room of their own.
    if (cp == 0x200B || cp == 0x200C || cp == 0x200D || cp == 0xFEFF || (cp >= 0x0300 && cp <= 0x036F))
        return 0;
    const bool wide = (cp >= 0x1100 && cp <= 0x11FF) ||    // Hangul jamo
                      (cp >= 0x2E80 && cp <= 0x9FFF) ||    // CJK radicals, kana, ideographs
                      (cp >= 0xA960 && cp <= 0xA97F) ||    // Hangul jamo extended A
                      (cp >= 0xAC00 && cp <= 0xD7FF) ||    // Hangul syllables and jamo extended B
                      (cp >= 0xF900 && cp <= 0xFAFF) ||    // CJK compatibility ideographs
                      (cp >= 0xFF00 && cp <= 0xFF60) ||    // full-width forms
                      (cp >= 0x1F300 && cp <= 0x1FAFF) ||  // pictographs
                      (cp >= 0x20000 && cp <= 0x3FFFF);
    return wide ? 1.f : 0.6f;
}

float EstimatedFontMetrics::MeasureWidth(std::string_view utf8, float pixelSize) const {
    float w = 0;
    for (size_t pos = 0; pos < utf8.size();) w += Advance(Utf8::Next(utf8, pos));
    return w * pixelSize;
}

}  // namespace engine
