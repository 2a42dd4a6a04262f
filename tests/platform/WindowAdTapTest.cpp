// The window's ad panel is tapped like the player would tap it: above every other canvas, its
// buttons answer touches at their place on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/WindowAdProvider.h"

namespace {

using platform::AdKind;

// Returns the first button whose object has this name, or null. The search must also find a button
// that is not showing yet, as Close is in the first round.
engine::Button* FindButton(engine::GameObject* root, const std::string& name) {
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name() == name)
            return b;
    return nullptr;
}

TEST(WindowAdTap, ThePanelTakesTouchesAboveThePopupsAndPaysOnlyAfterTheCount) {
    engine::World world;
    engine::HeadlessBackend headless(world, {.realFonts = false});

    // A full-screen button on a high canvas underneath, as a popup would be.
    engine::GameObject* under = engine::GameObject::Create("Under");
    engine::RectTransform::Ensure(under);
    under->AddComponent<engine::Canvas>()->sortingOrder = 1000;
    under->AddComponent<engine::CanvasScaler>();
    engine::GameObject* cover = engine::GameObject::Create("Cover", under);
    // Anchors from corner to corner stretch the cover over its whole parent, so a tap that gets
    // past the panel lands on it wherever it falls.
    engine::RectTransform::Ensure(cover)->SetAnchors({0, 0}, {1, 1});
    cover->AddComponent<engine::Image>();
    int underTaps = 0;
    cover->AddComponent<engine::Button>()->onClick.AddListener([&] { ++underTaps; });

    platform::WindowAdProvider ads;
    // Both callbacks append to this one list, which is not cleared between the rounds, so it
    // checks order as well as count: the second round must add reward before hidden.
    std::vector<std::string> events;
    platform::AdProviderListener listener;
    listener.onRewardReceived = [&](const std::string&, int) { events.push_back("reward"); };
    listener.onHidden = [&](AdKind) { events.push_back("hidden"); };
    ads.SetListener(listener);
    ads.SetLoaded(AdKind::Rewarded, true);
    ads.Show(AdKind::Rewarded, "unit");
    headless.Step(3);
    ASSERT_NE(ads.overlay(), nullptr);

    engine::Button* close = FindButton(ads.overlay(), "Close");
    engine::Vector2 closeAt =
        close->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    headless.Tap(closeAt);  // the close button is not there yet: the skip button is
    headless.Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden"})) << "skipped: no reward";
    EXPECT_EQ(underTaps, 0);

    ads.SetLoaded(AdKind::Rewarded, true);
    ads.Show(AdKind::Rewarded, "unit");
    headless.Step(3);
    // The first round tapped after three frames and got no reward; with 5.2 more seconds gone by,
    // a tap on Close pays.
    headless.StepSeconds(5.2);
    // Looked up afresh, because the earlier pointer came from the panel of the first show.
    close = FindButton(ads.overlay(), "Close");
    closeAt = close->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    headless.Tap(closeAt);
    headless.Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"hidden", "reward", "hidden"}));
    EXPECT_EQ(underTaps, 0);
    // The same place now reaches the cover, which proves that the zero counts above came from the
    // panel blocking the taps and not from a cover that cannot be tapped.
    headless.Tap(closeAt);
    headless.Step(3);
    EXPECT_EQ(underTaps, 1) << "the panel is gone";
}

}  // namespace
