/*
 * Measures and renders single lines of UTF-8 text through SDL_ttf. Each size is rounded by Pixels,
 * and Font then opens, or finds in its cache, one font per face and size, built on file bytes held
 * in memory. MeasureWidth and RenderLine both split their text with ForEachRun and add up the
 * widths of the runs, so a line breaks between fonts at the same places in both. The caches are
 * mutable, so even a const call may read a file and add a font.
 */
#include "engine/sdl/SdlFonts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/io/Assets.h"
#include "engine/io/Utf8.h"

namespace engine {

namespace {
// Tries the paths in order. With the error_code overload a failing lookup counts as absent instead
// of throwing. An empty result marks a face that is not there.
std::string FirstExisting(std::initializer_list<const char*> paths) {
    std::error_code ec;
    for (const char* p : paths)
        if (std::filesystem::exists(p, ec))
            return p;
    return {};
}
}  // namespace

SdlFonts::Faces SdlFonts::DefaultFaces() {
    Faces f;
    f.regular = FirstExisting({"/usr/share/fonts/truetype/nanum/NanumGothic.ttf"});
    f.bold = FirstExisting({"/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf"});
    f.fallback = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    f.fallbackBold = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    return f;
}

// The order of the borrowing matters: Regular is settled before Bold looks at it. With only the
// fallback installed, Regular takes the fallback's path, then Bold takes it from Regular, and all
// four styles have a file.
SdlFonts::SdlFonts(Faces faces) {
    paths_[Regular] = std::move(faces.regular);
    paths_[Fallback] = std::move(faces.fallback);
    paths_[Bold] = std::move(faces.bold);
    paths_[FallbackBold] = std::move(faces.fallbackBold);
    // Without a face of its own, a style borrows the other's.
    if (paths_[Regular].empty())
        paths_[Regular] = paths_[Fallback];
    if (paths_[Bold].empty())
        paths_[Bold] = paths_[Regular];
    if (paths_[FallbackBold].empty())
        paths_[FallbackBold] = paths_[Fallback];
    ttfStarted_ = TTF_Init() == 0;
}

// Fonts are closed before TTF_Quit, and before the members go, because an open font still reads
// from faceBytes_.
SdlFonts::~SdlFonts() {
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
    fonts_.clear();
    if (ttfStarted_)
        TTF_Quit();
}

bool SdlFonts::ok() const {
    return ttfStarted_ && Font(Regular, 16) != nullptr;
}

// Adds a half and cuts off, so 13.4 gives 13 and 13.5 gives 14. Zero and negative sizes end up as
// 1.
int SdlFonts::Pixels(float size) {
    return std::clamp(static_cast<int>(size + 0.5f), 1, 512);
}

// Failure is cached like success: a null entry means that this face and size did not open, and it
// is not tried again.
TTF_Font* SdlFonts::Font(int face, int px) const {
    auto key = std::make_pair(face, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end())
        return it->second;
    TTF_Font* font = nullptr;
    if (ttfStarted_ && !paths_[face].empty()) {
        // Faces that share a file share its bytes.
        int source = face;
        for (int other = 0; other < face; ++other)
            if (paths_[other] == paths_[face])
                source = other;
        // The flag is set before reading, so a file that cannot be read is not asked for again;
        // its bytes just stay empty.
        if (!faceRead_[source]) {
            faceRead_[source] = true;
            ++fileReads_;
            if (Result<std::vector<uint8_t>> bytes = Assets::ReadBytes(paths_[source]); bytes.ok())
                faceBytes_[source] = std::move(bytes.value());
        }
        // These bytes must not be changed or moved once a font uses them. The 1 passed to
        // TTF_OpenFontRW makes SDL_ttf close the SDL_RWops itself.
        const std::vector<uint8_t>& bytes = faceBytes_[source];
        // The memory stays with this object for as long as the fonts made from it.
        if (!bytes.empty())
            if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())))
                font = TTF_OpenFontRW(rw, 1, px);
    }
    fonts_[key] = font;
    return font;
}

// Calls fn with a font and a piece of text for each stretch that one font can draw, in text order.
// Latin, Hebrew, Latin gives three calls if only the fallback has the Hebrew. Without either font
// fn is not called at all.
template <class Fn>
void SdlFonts::ForEachRun(std::string_view utf8, int px, bool bold, Fn&& fn) const {
    TTF_Font* main = Font(bold ? Bold : Regular, px);
    TTF_Font* other = Font(bold ? FallbackBold : Fallback, px);
    if (!main)
        main = other;
    if (!main)
        return;
    std::string run;
    TTF_Font* runFont = nullptr;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t start = pos;
        char32_t cp = Utf8::Next(utf8, pos);
        TTF_Font* f = main;
        // A character that neither font has stays with the main one, so it does not break the run.
        if (other && other != main && !TTF_GlyphIsProvided32(main, static_cast<Uint32>(cp)) &&
            TTF_GlyphIsProvided32(other, static_cast<Uint32>(cp)))
            f = other;
        // On the first character runFont is still null; the check for an empty run keeps that null
        // from reaching fn.
        if (f != runFont && !run.empty()) {
            fn(runFont, run);
            run.clear();
        }
        runFont = f;
        run.append(utf8.substr(start, pos - start));
    }
    if (!run.empty())
        fn(runFont, run);
}

float SdlFonts::MeasureWidth(std::string_view utf8, float pixelSize) const {
    int px = Pixels(pixelSize);
    int total = 0;
    bool any = false;
    ForEachRun(utf8, px, false, [&](TTF_Font* f, const std::string& run) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, run.c_str(), &w, &h) == 0)
            total += w;
        any = true;
    });
    // The estimate is for the case that no font opened. Empty text measures 0 either way.
    if (!any && !utf8.empty() && !Font(Regular, px))
        return EstimatedFontMetrics().MeasureWidth(utf8, pixelSize);
    return static_cast<float>(total);
}

float SdlFonts::LineHeight(float pixelSize) const {
    TTF_Font* f = Font(Regular, Pixels(pixelSize));
    if (!f)
        f = Font(Fallback, Pixels(pixelSize));
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : pixelSize * 1.2f;
}

SDL_Surface* SdlFonts::RenderLine(std::string_view utf8, float pixelSize, bool bold) const {
    if (utf8.empty())
        return nullptr;
    int px = Pixels(pixelSize);
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    const SDL_Color white{255, 255, 255, 255};
    ForEachRun(utf8, px, bold, [&](TTF_Font* f, const std::string& run) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, run.c_str(), white))
            pieces.push_back({s, TTF_FontAscent(f)});
    });
    if (pieces.empty())
        return nullptr;
    // The pieces share a baseline. With ascents 15 and 18 and heights 20 and 22, ascent is 18 and
    // below is 5, so the line is 23 high and the first piece starts at y 3.
    int width = 0, ascent = 0, below = 0;
    for (auto& p : pieces) {
        width += p.surface->w;
        ascent = std::max(ascent, p.ascent);
        below = std::max(below, p.surface->h - p.ascent);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(ascent + below, 1), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        // The gaps are transparent white, not black, so that filtering a scaled glyph edge mixes
        // in no dark colour.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        int x = 0;
        for (auto& p : pieces) {
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, ascent - p.ascent, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface, nullptr, out, &dst);
            x += p.surface->w;
        }
    }
    for (auto& p : pieces) SDL_FreeSurface(p.surface);
    return out;
}

}  // namespace engine
