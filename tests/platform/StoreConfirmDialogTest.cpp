// The platform store's purchase dialog is tapped like the player would tap it: above every popup,
// Buy and Cancel each answer once, and the dialog is gone after either.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "platform/store/StoreConfirmDialog.h"

namespace {

// Finds the button by its object's name and gives the centre of its screen rectangle, so the test
// taps a place instead of calling the handler. A dialog must be open, since Current() is
// dereferenced unchecked.
engine::Vector2 ButtonAt(const std::string& name) {
    for (engine::Button* b :
         platform::StoreConfirmDialog::Current()->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name() == name)
            return b->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    ADD_FAILURE() << "no button " << name;
    return {};
}

TEST(StoreConfirmDialogTest, BuyAndCancelEachAnswerOnceAndCloseTheDialog) {
    engine::World world;
    engine::HeadlessBackend headless(world, {.realFonts = false});
    const platform::StoreProduct product{"qx_a_jewel_299", "$2.99", 2.99, "USD", "60 Jewels", ""};
    // The Cancel round also shows that the dialog opens again after Buy closed it.
    for (const auto& [button, buy] : {std::pair{"Buy", true}, std::pair{"Cancel", false}}) {
        int answers = 0;
        std::optional<bool> answer;
        platform::StoreConfirmDialog::Show(product, [&](bool b) {
            ++answers;
            answer = b;
        });
        headless.Step(2);
        ASSERT_NE(platform::StoreConfirmDialog::Current(), nullptr);
        // Taken before the first tap: once the dialog has closed, Current() is null and the lookup
        // could not run.
        const engine::Vector2 at = ButtonAt(button);
        headless.Tap(at);
        headless.Step(2);
        // A dialog still taking touches here would bring answers to 2.
        headless.Tap(at);
        headless.Step(2);
        EXPECT_EQ(answers, 1) << button;
        // An empty optional equals neither true nor false, so a missing answer fails for Cancel
        // too.
        EXPECT_EQ(answer, buy) << button;
        EXPECT_EQ(platform::StoreConfirmDialog::Current(), nullptr) << button;
    }
}

}  // namespace
