#pragma once
// Maps whose entries are written in scene and template data. Scene objects and sprites are named
// (template names, sprite names in the atlases), as the engine looks them up by name.
#include <cstdint>
#include <map>
#include <string>

namespace VexaFramework {

using IntSceneObjectDictionary = std::map<int32_t, std::string>;
using StringFloatDictionary = std::map<std::string, float>;
using StringSceneObjectDictionary = std::map<std::string, std::string>;
using StringSpriteDictionary = std::map<std::string, std::string>;
using StringStringDictionary = std::map<std::string, std::string>;

}  // namespace VexaFramework
