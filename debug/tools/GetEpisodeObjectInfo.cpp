/*
 * Walks the direct children of the component's object, finds for each the image that stands for it
 * by searching depth first, and gathers one text line per child under its sprite name, from which
 * the lines are logged and returned.
 */
#include "debug/tools/GetEpisodeObjectInfo.h"

#include <map>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/services/SharedLog.h"

namespace {

// The image of `object` or, when it shows no sprite, the first one under it that does.
const engine::Image* ShownImage(const engine::GameObject& object) {
    if (const auto* own = object.GetComponent<engine::Image>(); own && !own->sprite.empty())
        return own;
    const engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (const engine::Image* found = ShownImage(*t.GetChild(i)->gameObject()))
            return found;
    return nullptr;
}

}  // namespace

std::vector<std::string> GetEpisodeObjectInfo::ShowInfo() {
    // Equal keys keep their insertion order in a multimap, which is what leaves children with the
    // same sprite in child order; a plain map would keep just the first of them.
    std::multimap<std::string, std::string> sorted;
    const engine::Transform& parent = gameObject()->transform();
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::GameObject* child = parent.GetChild(i)->gameObject();
        const engine::Image* image = ShownImage(*child);
        if (!image)
            continue;
        const engine::Vector3 p = child->transform().localPosition();
        sorted.emplace(image->sprite, fmt::format("{} {} ({}, {}, {})", image->sprite, i, p.x, p.y, p.z));
    }
    std::vector<std::string> lines;
    for (const auto& [sprite, line] : sorted) {
        VexaFramework::SharedLog::Info(line);
        lines.push_back(line);
    }
    return lines;
}
