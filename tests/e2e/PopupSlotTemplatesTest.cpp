// Every popup-library slot the game opens has a template that the game itself registers at start:
// opening a slot with no template shows nothing at all ("No popup template named ..."). The
// slots of features that are not built yet are listed below by feature; a feature that lands
// takes its slots off the list, and this test then holds it to its templates.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/PopupTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/popups/PopupBase.h"
#include "framework/popups/PopupLibrary.h"

namespace {

using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupLibrary;

// Slots whose popups come with features still to be built, by feature.
const std::map<std::string, std::vector<std::string>>& LaterFeatures() {
    static const std::map<std::string, std::vector<std::string>> later = {};
    return later;
}

// Slots no code of the game opens through the popup stack: the level-success popup is an object
// of the board scene, no flow offers an in-level item for a video, and the league's in-level slide
// is a part of the level-start slide.
const std::set<std::string>& NeverOpened() {
    static const std::set<std::string> never = {"LevelSuccessSlidePopUp", "PopUpIngameItemRewardAD",
                                                "PopUpLeagueSlide"};
    return never;
}

TEST(PopupSlotTemplatesTest, EverySlotTheGameOpensHasAGameTemplateThatMakesAPopup) {
    RegisterGamePopupTemplates();
    std::set<std::string> later;
    for (const auto& [feature, slots] : LaterFeatures()) later.insert(slots.begin(), slots.end());

    engine::World world;
    world.MakeCurrent();
    PopupLibrary* library = PopupLibrary::Build();
    ASSERT_NE(library, nullptr);
    std::set<std::string> checked;
    for (std::string PopupLibrary::*slot : PopupLibrary::Slots()) {
        const std::string& name = library->*slot;
        if (later.count(name) || NeverOpened().count(name))
            continue;
        checked.insert(name);
        SCOPED_TRACE(name);
        if (!engine::World::HasTemplate(name)) {
            ADD_FAILURE() << "no template registered by the game";
            continue;
        }
        engine::GameObject* made = engine::Instantiate(name, &library->gameObject()->transform());
        if (!made) {
            ADD_FAILURE() << "the template made nothing";
            continue;
        }
        EXPECT_NE(made->GetComponent<PopupBase>(), nullptr) << "the template makes no popup";
        engine::Destroy(made);
        world.StepFrame(0.02);
    }
    // The offline paths' popup is among them, and the lists name only real slots.
    EXPECT_TRUE(checked.count("PopUpConnectionLost"));
    std::set<std::string> slots;
    for (std::string PopupLibrary::*slot : PopupLibrary::Slots()) slots.insert(library->*slot);
    for (const std::string& name : later) EXPECT_TRUE(slots.count(name)) << name << " is no slot";
    for (const std::string& name : NeverOpened()) EXPECT_TRUE(slots.count(name)) << name << " is no slot";
}

}  // namespace
