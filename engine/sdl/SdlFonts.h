#pragma once
// The UI font through SDL_ttf: NanumGothic for Hangul and Latin, with DejaVu Sans standing in for
// every character the first face lacks (Hebrew, Arabic, symbols), run by run. It is also the
// FontMetrics that text layout measures with (install it with FontMetrics::SetCurrent), so that
// laid-out lines are drawn exactly as wide and as far apart as they were measured.
//
// Sizes are in pixels and rounded to whole pixels; a font is made once per face and size, from the
// face's file read into memory once (a new text size never reads the file again).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/FontMetrics.h"

namespace engine {

class SdlFonts : public FontMetrics {
public:
    struct Faces {
        std::string regular, fallback, bold, fallbackBold;
    };
    // NanumGothic (fonts-nanum) and DejaVu Sans (fonts-dejavu-core) where they are installed.
    static Faces DefaultFaces();

    explicit SdlFonts(Faces faces = DefaultFaces());
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // True when at least one face could be opened.
    bool ok() const;
    // How many times a face's file was read (once per face that is used, whatever the sizes).
    int fileReads() const { return fileReads_; }

    float MeasureWidth(std::string_view utf8, float pixelSize) const override;
    float LineHeight(float pixelSize) const override;
    // One line of white text with its alpha (ARGB8888), or nullptr for empty text or no font.
    // The caller frees it.
    SDL_Surface* RenderLine(std::string_view utf8, float pixelSize, bool bold = false) const;

private:
    enum Face : int { Regular = 0, Fallback = 1, Bold = 2, FallbackBold = 3 };
    TTF_Font* Font(int face, int px) const;
    static int Pixels(float size);
    template <class Fn>
    void ForEachRun(std::string_view utf8, int px, bool bold, Fn&& fn) const;

    std::string paths_[4];
    // The bytes of each face's file, read on its first use; empty when it could not be read.
    mutable std::vector<uint8_t> faceBytes_[4];
    mutable bool faceRead_[4] = {false, false, false, false};
    mutable int fileReads_ = 0;
    mutable std::map<std::pair<int, int>, TTF_Font*> fonts_;
    bool ttfStarted_ = false;
};

}  // namespace engine
