#pragma once
// A sprite atlas of an episode bundle, by name: which sprites it holds. Sprites are drawn by
// name (art that is missing gets the engine's placeholder); the atlas answers whether a picture
// exists at all, since a slot without its picture shows nothing.
//
// Its file is the bundle's atlas map: {"image": "x.png", "sprites": [{"name": "...", ...}, ...]}.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

class EpisodeSpriteAtlas {
public:
    std::string name;
    std::set<std::string> spriteNames;

    // The sprite of that name, or none when the atlas does not hold it.
    std::optional<std::string> GetSprite(const std::string& spriteName) const;
    bool HasSprite(const std::string& spriteName) const { return spriteNames.count(spriteName) > 0; }

    // Reads an atlas map; `source` names the file in a DataError.
    static std::shared_ptr<EpisodeSpriteAtlas> FromJson(const std::string& atlasName,
                                                        const nlohmann::json& map, const std::string& source);
};
