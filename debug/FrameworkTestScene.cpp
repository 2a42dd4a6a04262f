/*
 * Registers popup templates and a scene under fixed names, and builds that scene: a menu whose
 * buttons drive the popup manager and the loading blocker, and a status panel that polls them
 * every frame. Menu clicks for sample popups go through ShowSample, which asks the manager for a
 * template by name; the template's builder numbers the popup and wires two of its buttons back to
 * ShowSample. Two file-level variables carry the popup number and the last event between builders,
 * callbacks and panel. Register has to come before Build, because Build ends by showing a popup by
 * its template name.
 */
#include "debug/FrameworkTestScene.h"

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/reactive/Observable.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/popups/BackButtonHandler.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/DefaultPopup.h"
#include "framework/popups/ErrorPopup.h"
#include "framework/popups/FullScreenPopup.h"
#include "framework/popups/PopupLayout.h"
#include "framework/popups/PopupLibrary.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"

using namespace engine;
using VexaFramework::Popup::BuildLabelButton;
using VexaFramework::Popup::BuildPopupFrame;
using VexaFramework::Popup::BuildText;
using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupFrame;
using VexaFramework::Popup::PopupLibrary;
using VexaFramework::Popup::PopupManager;

namespace {

// Number of the newest sample popup. It outlives the scene, so Build sets it back to 0 and the
// first popup is number 1 again.
int g_popupNumber = 0;
// Written by callbacks that run later, on a close or a timer, and read by StatusView. While it is
// empty the panel leaves out its "Last" line.
std::string g_lastEvent;

// With waitForCurrent true the new popup queues behind the current one; with false it covers it.
GameObject* ShowSample(bool waitForCurrent) {
    return PopupManager::Instance()->ShowPopup(FrameworkTestScene::kSamplePopup, waitForCurrent, false, false,
                                               nullptr, true);
}

// A numbered popup whose buttons close it, cover it with the next one, or queue the next one
// behind it.
class SamplePopup : public DefaultPopup {};

// Template builder: fills the empty root with the frame, then adds the popup component and
// connects the frame's buttons in the order they are listed, so index 0 is Queue, 1 is Cover and 2
// is Close. Changing the order of the labels means changing the indices below.
void BuildSamplePopup(GameObject& root) {
    // A local copy, because the close callback runs later, when the global may already count newer
    // popups.
    const int number = ++g_popupNumber;
    // The status panel lists popups by object name, so the number is what tells two samples on the
    // stack apart.
    root.set_name(std::string(FrameworkTestScene::kSamplePopup) + " " + std::to_string(number));
    PopupFrame frame = BuildPopupFrame(
        root,
        {.title = "Popup " + std::to_string(number),
         .message = "Escape (the back key) closes the newest popup.\nCover: a new popup moves this one out.\n"
                    "Queue: a new popup waits until this one closes.",
         .buttons = {"Queue", "Cover", "Close"}});
    auto* popup = root.AddComponent<SamplePopup>();
    popup->startPos = {0, VexaFramework::Popup::BelowScreenY(), 0};
    for (Button* b : frame.buttons) popup->buttons.emplace_back(b);
    popup->SetPopupClosedAction([number] { g_lastEvent = "popup " + std::to_string(number) + " closed"; });
    frame.buttons[0]->onClick.AddListener(popup, [] { ShowSample(true); });
    frame.buttons[1]->onClick.AddListener(popup, [] { ShowSample(false); });
    frame.buttons[2]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

// Covers the screen, does not move and ignores the back key: only its button closes it.
class SampleFullScreenPopup : public FullScreenPopup {};

// Unlike the sample popup it sets no start position, takes no number and reports no event when it
// closes.
void BuildFullScreenPopup(GameObject& root) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = "Full-screen popup",
                               .message = "This popup ignores the back key.\nOnly its button closes it.",
                               .buttons = {"Close"},
                               .panelSize = {1700, 900},
                               .titleBarColor = {0.55f, 0.35f, 0.75f, 1}});
    auto* popup = root.AddComponent<SampleFullScreenPopup>();
    for (Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

// The option popup that an empty back press opens, unless the game has its own.
void BuildOptionPopup(GameObject& root) {
    PopupFrame frame = BuildPopupFrame(root, {.title = "Options",
                                              .message = "Opened by the back key with nothing else to close.",
                                              .buttons = {"OK"}});
    // Reuses the sample's component class but not its builder, so opening the options does not use
    // up a popup number.
    auto* popup = root.AddComponent<SamplePopup>();
    popup->startPos = {0, VexaFramework::Popup::BelowScreenY(), 0};
    for (Button* b : frame.buttons) popup->buttons.emplace_back(b);
    frame.buttons[0]->onClick.AddListener(popup, [popup] { popup->Close(); });
}

std::string Describe(PopupBase* p) {
    return p ? p->gameObject()->name() : "none";
}

// Shows the stack, the back-key actions and the blocker as they are now.
class StatusView : public Component {
public:
    // Weak, so a destroyed text makes Update return early instead of writing to a dead object.
    WeakRef<Text> text;
    // Rebuilds the whole text from the managers' current state every frame, so no popup has to
    // notify the panel of a change.
    void Update() override {
        Text* t = text.Get();
        if (!t)
            return;
        PopupManager* m = PopupManager::Instance();
        std::string s = "Current popup: " + Describe(m->currentPopup()) + "\nStack (top first):";
        auto stacked = m->StackedPopups();
        if (stacked.empty())
            s += " empty";
        for (PopupBase* p : stacked) s += "\n   " + Describe(p);
        BackButtonHandler* handler = BackButtonHandler::Instance();
        // Without a handler the count reads 0 and the "(blocked)" mark is left out.
        s += "\nBack-key actions: " + std::to_string(handler ? handler->EventCount() : 0);
        s += handler && handler->bBlockButton ? " (blocked)" : "";
        PopupLibrary* library = PopupLibrary::Instance();
        s += "\nDim background: ";
        s += library && library->IsBackgroundActive() ? "on" : "off";
        s += "\nActive popups: ";
        s += m->AreThereActivePopups ? "yes" : "no";
        if (!g_lastEvent.empty())
            s += "\nLast: " + g_lastEvent;
        t->set_text(s);
    }
};

// Rows go down from y 330 in steps of 112, which leaves 16 between buttons 96 high. Row 0 sits at
// 330 and row 7, the last one used, at 330 - 784 = -454.
void AddMenuButton(GameObject& menu, int row, const std::string& label, std::function<void()> onClick) {
    Button* b =
        BuildLabelButton(menu, "Menu_" + label, label, {0, 330 - row * 112.f}, {560, 96}, Color::white());
    b->onClick.AddListener(b, std::move(onClick));
}

}  // namespace

void FrameworkTestScene::Register() {
    World::RegisterTemplate(kSamplePopup, BuildSamplePopup);
    World::RegisterTemplate(kFullScreenPopup, BuildFullScreenPopup);
    // A template registered earlier under this name is kept, so the game's own option popup has to
    // be registered before this call to win.
    if (!World::HasTemplate("OptionPopup"))
        World::RegisterTemplate("OptionPopup", BuildOptionPopup);
    VexaFramework::Popup::RegisterCommonPopupTemplates();
    World::RegisterScene(kName, Build);
}

// Resets what an earlier run left behind, builds the menu and status canvases, prepares the popup
// services and only then opens the first popup.
void FrameworkTestScene::Build(World& world) {
    g_popupNumber = 0;
    g_lastEvent.clear();
    PopupManager::Instance()->ClearAll();

    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<Camera>()->backgroundColor = Color(0.16f, 0.20f, 0.26f, 1);

    GameObject* canvasObject = GameObject::Create("FrameworkTestCanvas");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 0;
    canvasObject->AddComponent<CanvasScaler>();
    RectTransform::Ensure(canvasObject);

    BuildText(*canvasObject, "Heading",
              "Framework test: popup stack, back key (Escape), loading blocker, popups", {0, 480}, {1800, 80},
              44, Color(0.95f, 0.93f, 0.85f, 1));

    GameObject* menu = GameObject::Create("Menu", canvasObject);
    RectTransform::Ensure(menu)->set_anchoredPosition({-600, -40});
    int row = 0;
    AddMenuButton(*menu, row++, "Show popup", [] { ShowSample(false); });
    AddMenuButton(*menu, row++, "Queue popup", [] { ShowSample(true); });
    AddMenuButton(*menu, row++, "Error popup", [] {
        // The error popup can come back null, so the message and its close callback are set only
        // when there is one.
        auto* error = PopupManager::Instance()->ShowPopup<ErrorPopup>(PopupLibrary::Instance()->ErrorPopup);
        if (error)
            error->SetErrorMessage("Fatal error: 444 FatalError", [] { g_lastEvent = "error popup closed"; });
    });
    AddMenuButton(*menu, row++, "Exit popup",
                  [] { PopupManager::Instance()->ShowPopup(PopupLibrary::Instance()->ExitPopup); });
    AddMenuButton(*menu, row++, "Full-screen popup",
                  [] { PopupManager::Instance()->ShowPopup(kFullScreenPopup); });
    AddMenuButton(*menu, row++, "Loading blocker (2 s)", [] {
        UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
        // The callback fetches the blocker again after the 2 seconds instead of holding a pointer
        // across the delay.
        Observable::Timer(2.f).Subscribe([] { UILoadingBlocker::Instance()->CloseLoadingBlocker(); });
    });
    AddMenuButton(*menu, row++, "Level enter", [] {
        UILoadingBlocker* blocker = UILoadingBlocker::Instance();
        blocker->ShowGameEnterEffect();
        // The enter effect runs for half a second before the level is told to start; the event is
        // recorded by the callback given to LetsLevelStart.
        Observable::Timer(0.5f).Subscribe(
            [] { UILoadingBlocker::Instance()->LetsLevelStart([] { g_lastEvent = "level started"; }); });
    });
    AddMenuButton(*menu, row++, "Clear all", [] { PopupManager::Instance()->ClearAll(); });

    // The stack view draws above the popups (below the loading blocker), in the top-right corner.
    GameObject* statusCanvas = GameObject::Create("FrameworkStatusCanvas");
    statusCanvas->AddComponent<Canvas>()->sortingOrder = 500;
    statusCanvas->AddComponent<CanvasScaler>();
    RectTransform::Ensure(statusCanvas);
    GameObject* statusPanel = GameObject::Create("StatusPanel", statusCanvas);
    RectTransform* statusRect = RectTransform::Ensure(statusPanel);
    // Anchors and pivot all sit at the top-right corner, so the position is the offset of the
    // panel's own top-right corner: the panel spans x -520 to -20 and y -110 to -530 from the
    // corner of the canvas.
    statusRect->SetAnchors({1, 1}, {1, 1});
    statusRect->set_pivot({1, 1});
    statusRect->set_sizeDelta({500, 420});
    statusRect->set_anchoredPosition({-20, -110});
    auto* statusImage = statusPanel->AddComponent<Image>();
    statusImage->sprite = "ui_status_panel";
    statusImage->color = Color(0.10f, 0.12f, 0.16f, 0.85f);
    // Starts empty, as StatusView fills it on its first Update. At 460 by 380 inside a 500 by 420
    // panel it leaves a margin of 20 on each side.
    Text* status = BuildText(*statusPanel, kStatusText, "", {0, 0}, {460, 380}, 26,
                             Color(0.85f, 0.95f, 0.85f, 1), TextAnchor::UpperLeft);
    statusPanel->AddComponent<StatusView>()->text = status;

    // The error and exit buttons read their template names from the library when clicked, so it is
    // built before the scene takes input.
    PopupLibrary::Build();
    BackButtonHandler::Instance()->StartBackButtonEvent();

    // The first popup, over the dim background.
    ShowSample(false);
    (void)world;
}
