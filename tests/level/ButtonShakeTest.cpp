// The shake with which the recommendations point at a start-booster toggle or an item button:
// it stops what the button's tweens were doing, moves the button, and leaves it where it stood.
#include <functional>

#include "LevelFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "level/ui/UIBooster.h"
#include "level/ui/UIHardItem.h"

namespace levelplay {
namespace {

class ButtonShakeTest : public LevelFlowFixture {
protected:
    void SetUp() override {
        LevelFlowFixture::SetUp();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(ButtonShakeTest, AShakeStopsTheButtonsTweensMovesItAndEndsWhereItStood) {
    struct Case {
        const char* what;
        // Makes the button in `parent`; gives its object and its shake.
        std::function<std::pair<engine::GameObject*, std::function<void()>>(engine::GameObject*)> make;
    } cases[] = {
        {"booster toggle",
         [](engine::GameObject* parent) {
             UIBooster* toggle = UIBooster::Create(parent, BOOSTER_IID::TNT, {40, -20});
             return std::pair{toggle->gameObject(), std::function<void()>([toggle] { toggle->Shake(); })};
         }},
        {"item button",
         [](engine::GameObject* parent) {
             UIHardItem* item = UIHardItem::Create(parent, Enum_ItemIID::Bomb, {40, -20});
             return std::pair{item->gameObject(), std::function<void()>([item] { item->Shake(); })};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [button, shake] = c.make(canvas);
        engine::Transform* t = &button->transform();
        const engine::Vector3 home = t->localPosition();
        engine::Tweens::LocalMove(t, home + engine::Vector3{500, 0, 0}, 2.f);
        shake();
        bool moved = false;
        for (int frame = 0; frame < 30; ++frame) {  // the 0.5 s of the shake
            Step();
            moved = moved || t->localPosition() != home;
        }
        Step(6);
        EXPECT_TRUE(moved) << "the button shook";
        EXPECT_FALSE(engine::Tweens::IsTweening(button)) << "the move it was making was stopped";
        EXPECT_EQ(t->localPosition(), home) << "it ends where it stood";
    }
}

}  // namespace
}  // namespace levelplay
