/*
 * Builds an atlas from a JSON map and answers look-ups in it. A sprite is represented by its name
 * alone, so GetSprite hands back the requested name when the atlas has it and none otherwise.
 */
#include "data/bundles/EpisodeSpriteAtlas.h"

#include "data/defines/JsonReader.h"

std::optional<std::string> EpisodeSpriteAtlas::GetSprite(const std::string& spriteName) const {
    if (!HasSprite(spriteName))
        return std::nullopt;
    return spriteName;
}

std::shared_ptr<EpisodeSpriteAtlas> EpisodeSpriteAtlas::FromJson(const std::string& atlasName,
                                                                 const nlohmann::json& map,
                                                                 const std::string& source) {
    JsonReader root(map, source);
    auto atlas = std::make_shared<EpisodeSpriteAtlas>();
    atlas->name = atlasName;
    const JsonReader sprites = root.Array("sprites");
    // Only the "name" of each entry is taken from the map.
    for (std::size_t i = 0; i < sprites.Size(); ++i) atlas->spriteNames.insert(sprites.At(i).String("name"));
    return atlas;
}
