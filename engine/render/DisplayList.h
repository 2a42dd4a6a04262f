#pragma once
// What one frame draws, in screen pixels (origin top-left, y down), back to front. The render
// system fills it from the cameras' sprites and the UI canvases; a backend draws it (SDL) or keeps
// it for tests to query (headless).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class DrawKind : uint8_t { Sprite = 0, Text = 1, PushClip = 2, PopClip = 3 };
enum class FillMethod : uint8_t { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };
enum class TextAlignH : uint8_t { Left = 0, Center = 1, Right = 2 };
enum class TextAlignV : uint8_t { Top = 0, Middle = 1, Bottom = 2 };

struct DrawCommand {
    DrawKind kind = DrawKind::Sprite;
    std::string sprite;  // Sprite: the sprite name (art from content/, else a generated placeholder)
    std::string text;    // Text: laid-out lines in display order, joined by '\n'
    Rect rect;           // target rectangle (PushClip: the clip rectangle)
    float rotation = 0;  // degrees, counter-clockwise as in the world, about the rect centre
    Color color;
    bool flipX = false, flipY = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    float fontSize = 0;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    std::string layer;  // sorting layer name, or the canvas name for UI
    int order = 0;      // order in layer, or canvas sort order
    InstanceId source = 0;
    std::string sourceName;  // name of the object that drew it
    bool ui = false;         // drawn by a UI graphic of a canvas (not a world renderer)
};

struct DisplayList {
    int width = 0, height = 0;
    Color clearColor{0.12f, 0.12f, 0.16f, 1};
    std::vector<DrawCommand> commands;

    void Clear() { commands.clear(); }
    // First command drawing the sprite / showing text that contains `fragment`; nullptr if none.
    const DrawCommand* FindSprite(std::string_view sprite) const {
        for (auto& c : commands)
            if (c.kind == DrawKind::Sprite && c.sprite == sprite)
                return &c;
        return nullptr;
    }
    const DrawCommand* FindText(std::string_view fragment) const {
        for (auto& c : commands)
            if (c.kind == DrawKind::Text && c.text.find(fragment) != std::string::npos)
                return &c;
        return nullptr;
    }
    const DrawCommand* FindBySource(std::string_view objectName) const {
        for (auto& c : commands)
            if (c.sourceName == objectName)
                return &c;
        return nullptr;
    }
    // The topmost sprite or text whose rectangle contains the point.
    const DrawCommand* TopmostAt(Vector2 p) const {
        for (auto it = commands.rbegin(); it != commands.rend(); ++it)
            if ((it->kind == DrawKind::Sprite || it->kind == DrawKind::Text) && it->rect.Contains(p))
                return &*it;
        return nullptr;
    }
    size_t CountSprites(std::string_view sprite) const {
        size_t n = 0;
        for (auto& c : commands)
            if (c.kind == DrawKind::Sprite && c.sprite == sprite)
                ++n;
        return n;
    }
};

}  // namespace engine
