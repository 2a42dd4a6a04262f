/*
 * Exercises one service, chosen by name, from inside the lobby. Each service is a step called once
 * per settled lobby frame until it answers true, so a step must keep its own progress between
 * calls and must not block. The offer wall and video steps hold that state in their objects; the
 * social step keeps it in locals of Run, because its login restarts the game and its result is
 * read on the second lobby visit. Pictures are optional and are polled the same way.
 */
#include "debug/ServiceRun.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/HeadlessDriverStart.h"
#include "debug/SceneWalk.h"
#include "economy/storefront/StoreFrontLinks.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "meta/lobby/LobbyScene.h"
#include "platform/StandInDialog.h"
#include "services/offerwall/OfferwallPopups.h"
#include "services/offerwall/TapJoyManager.h"
#include "services/social/FacebookLogin.h"

namespace {

// One step of a run: called every frame in the lobby until it answers true (done).
using Step = std::function<bool(engine::World&)>;

// The balance printed as jewels; rewards are measured as differences between two readings of it.
int32_t Jewels() {
    return DataManager::MyInfo().GetCash();
}

// Flushes after each line, so the results stay in order with the messages on standard error.
void Print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Frames to wait after a request for its reply and the popups it opens.
constexpr int kSettleFrames = 240;

// The pictures of a run and the taps on the stand-ins' dialogs (with --screenshot only).
struct Pictures {
    std::string base;  // the file name without ".png"; empty: no pictures
    engine::HeadlessBackend* headless = nullptr;
    // True from the request of a picture until its callback, whether it was written or failed.
    bool capturing = false;
    // Names already requested. A failed capture stays in here, so it is not tried again.
    std::set<std::string> taken;

    bool enabled() const { return !base.empty(); }
    // Takes the picture `name` once; true once it is written (or there are no pictures).
    bool Take(engine::World& world, const std::string& name) {
        // The first call for a name starts the capture and answers false; callers repeat the call
        // each frame until it answers true. For a name already taken it is true at once, unless
        // another capture is still pending.
        if (!enabled() || taken.count(name))
            return !capturing;
        taken.insert(name);
        capturing = true;
        const std::string path = base + "-" + name + ".png";
        // The callback writes through `this`, so the Pictures object must stay where it is while a
        // capture is pending. That is why the offer wall step holds a pointer to it and not a
        // copy.
        world.GetService<engine::RenderSystem>()->CaptureScreen(path, [this, path](const std::string& error) {
            capturing = false;
            if (error.empty())
                Print("screenshot " + path);
            else
                std::fprintf(stderr, "nestwell: %s\n", error.c_str());
        });
        return false;
    }
    // Taps the open stand-in dialog's button `name`; false when there is none.
    bool TapDialogButton(const std::string& name) {
        engine::GameObject* dialog = platform::StandInDialog::Current();
        if (!dialog || !headless)
            return false;
        for (engine::Button* b : dialog->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == name) {
                // Taps the middle of the button on the screen, so the press goes through input as
                // a player's would.
                headless->Tap(
                    b->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect().center());
                return true;
            }
        return false;
    }
};

// Visits the offer wall twice. Phase 0 opens it, phase 1 waits for it to close and for the
// balance, and phase 2 lets the payment settle and prints the result. `wait` serves as an upward
// counter in phase 1 and a countdown in phase 2, so each has to leave it at 0 for the next use.
struct OfferwallRun {
    Pictures* pictures = nullptr;
    int visit = 0;
    int phase = 0;
    int wait = 0;
    int32_t jewelsBefore = 0;
    int32_t balanceSent = 0;

    bool operator()(engine::World& world) {
        TapJoyManager* wall = TapJoyManager::Instance();
        platform::OfferwallStandIn* provider = wall ? wall->provider() : nullptr;
        if (!provider)
            return Fail("no offer wall provider");
        switch (phase) {
            case 0:  // the wall is connected and its content loaded
                if (!provider->IsContentReady())
                    return false;
                ++visit;
                // Read before the wall opens, so that everything gained in this visit counts as
                // paid.
                jewelsBefore = Jewels();
                balanceSent = 0;
                if (StoreFrontLinks* links = StoreFrontLinks::Instance(); links && links->showOfferWall)
                    links->showOfferWall();
                phase = 1;
                return false;
            case 1:  // shown, completed, closed; the balance asked 3.5 s later
                if (pictures->enabled() && provider->wallOpen()) {
                    // The dialog as the player sees it, then the first offer and "Close".
                    if (!platform::StandInDialog::Current() || !pictures->Take(world, "wall"))
                        return false;
                    // Counts frames from the moment the picture is done: the offer is tapped at 30
                    // and "Close" at 45. On the second visit the picture is already taken, so the
                    // counting starts as soon as the dialog is up.
                    ++wait;
                    if (wait == 30)
                        pictures->TapDialogButton("Complete0");
                    if (wait == 45) {
                        pictures->TapDialogButton("Close");
                        wait = 0;
                    }
                    return false;
                }
                // A closed wall isn't enough: the balance request that follows must have finished
                // too, or the value read below would be too early.
                if (provider->wallOpen() || wall->waitingForBalance())
                    return false;
                balanceSent = provider->balance();
                phase = 2;
                wait = kSettleFrames;
                return false;
            case 2: {
                if (--wait > 0)
                    return false;
                int32_t shown = 0;
                if (auto* popup = world.FindObjectOfType<PopUpOffersReward>()) {
                    if (!pictures->Take(world, "reward")) {
                        // Makes the next frame's countdown reach 0 again, so this phase is
                        // repeated each frame until the picture is done, without a new settling
                        // wait.
                        wait = 1;
                        return false;
                    }
                    shown = popup->jewelCount;
                    popup->Close();
                }
                // The payment is the jewel balance now less the one before: from 20 to 50 prints
                // "paid 30". The popup's own count stands beside it for comparison, and is 0 when
                // no popup was found.
                Print("offerwall visit " + std::to_string(visit) + " balance " + std::to_string(balanceSent) +
                      " paid " + std::to_string(Jewels() - jewelsBefore) + " popup " + std::to_string(shown) +
                      " jewels " + std::to_string(Jewels()) + " left " + std::to_string(provider->balance()));
                phase = 0;
                return visit >= 2;
            }
        }
        return true;
    }

    // Answers true so that the run ends here instead of polling until the budget is spent.
    static bool Fail(const std::string& why) {
        std::fprintf(stderr, "nestwell: --service-run offerwall: %s\n", why.c_str());
        return true;
    }
};

// Asks for the jewel video four times, with a settling wait after each. The call that ends a wait
// prints that round and, unless it was the fourth, starts the next one at once.
struct VideoRun {
    int round = 0;
    int wait = 0;
    int32_t jewelsBefore = 0;

    bool operator()(engine::World&) {
        if (wait > 0) {
            if (--wait > 0)
                return false;
            // The outcome is judged by the balance alone: any gain counts as rewarded, none as
            // refused.
            const int32_t gained = Jewels() - jewelsBefore;
            Print("video " + std::to_string(round) + (gained > 0 ? " rewarded" : " refused") + " jewels +" +
                  std::to_string(gained));
            if (round >= 4)
                return true;
        }
        LobbyScene* lobby = LobbyScene::Find();
        if (!lobby)
            return false;
        // Counted after the lobby was found, so a frame without one doesn't use up a round.
        ++round;
        jewelsBefore = Jewels();
        lobby->OnRewardAdJewelButtonClick();
        wait = kSettleFrames;
        return false;
    }
};

}  // namespace

int ServiceRun::Run(engine::World& world, const std::string& service, int64_t frameBudget,
                    const std::string& screenshot, int width, int height) {
    // Held by pointer because the constructor depends on whether pictures are wanted; the screen
    // size matters just for them.
    std::unique_ptr<HeadlessDriverStart> driver =
        screenshot.empty() ? std::make_unique<HeadlessDriverStart>(world)
                           : std::make_unique<HeadlessDriverStart>(world, width, height);
    HeadlessDriverStart& start = *driver;
    Pictures pictures;
    pictures.headless = &start.headless;
    // Drops a trailing ".png", since each picture adds its own name and ending: "out/a.png" leads
    // to "out/a-wall.png". Any other name is kept whole as the base.
    if (!screenshot.empty())
        pictures.base = screenshot.size() > 4 && screenshot.substr(screenshot.size() - 4) == ".png"
                            ? screenshot.substr(0, screenshot.size() - 4)
                            : screenshot;
    const std::string lobbyName = ToSceneName(EnumSceneNames::_2_Lobby);
    bool pressed = false;
    Step step;
    // Set when the login was cancelled, to end the run without waiting for a second lobby visit.
    bool socialRestarted = false;
    bool socialAsked = false;
    int socialWait = 0;
    if (service == "offerwall") {
        OfferwallRun run;
        run.pictures = &pictures;
        // The step stores a copy of the object, so its `pictures` pointer has to be set before
        // this line.
        step = run;
    } else if (service == "video") {
        step = VideoRun{};
    } else if (service == "social") {
        step = [&](engine::World&) {
            FacebookLogin* login = FacebookLogin::Instance();
            if (!login)
                return true;
            // While the login dialog is up, nothing else is done. The counter moves once the
            // picture is finished, and the test for exactly 10 makes it a single tap.
            if (socialAsked && pictures.enabled() && platform::StandInDialog::Current()) {
                // The login dialog as the player sees it, then "Continue" (one tap).
                if (pictures.Take(world, "login") && ++socialWait == 10)
                    pictures.TapDialogButton("Continue");
                return false;
            }
            if (!socialAsked) {
                // Set before the call, so that later frames don't ask for a second login.
                socialAsked = true;
                login->FBLogin([&](bool loggedIn) {
                    if (!loggedIn) {
                        Print("social logged-in 0 name - bound 0 refusal cancelled");
                        socialRestarted = true;
                        return;
                    }
                    // As the option popup does: the game starts again and logs in with the token.
                    pressed = false;
                    // The restart leads back to the login screen, which is why `pressed` was
                    // cleared just before: the loop then taps the start button again.
                    VexaFramework::SceneController::ResetAndRestartGame();
                });
                return false;
            }
            return false;
        };
    } else {
        std::fprintf(stderr, "nestwell: --service-run %s is not offerwall, video or social\n",
                     service.c_str());
        return 2;
    }
    int lobbyVisits = 0;
    bool wasInLobby = false;
    for (int64_t frame = 0; frame < frameBudget && !world.quitRequested(); ++frame) {
        start.headless.Step(1);
        start.http->WaitForActivity(1);
        SceneWalk::PressLoginStart(world, pressed, [&](engine::Vector2 p) { start.headless.Tap(p); });
        const bool inLobby = SceneWalk::IsSettledIn(world, lobbyName) && LobbyScene::Find();
        // Counts arrivals, not frames: a visit begins when the lobby is settled now and wasn't on
        // the frame before.
        if (inLobby && !wasInLobby)
            ++lobbyVisits;
        wasInLobby = inLobby;
        if (!inLobby)
            continue;
        // Checked before the step, so the step isn't called again on the second visit. After a
        // cancelled login the callback has already printed the result, and the run just ends.
        if (service == "social" && (lobbyVisits >= 2 || socialRestarted)) {
            if (lobbyVisits >= 2) {
                FacebookLogin* login = FacebookLogin::Instance();
                const std::string name = DataManager::MyInfo().GetUserFBName();
                Print(std::string("social logged-in ") + (login && login->IsLoggedIn() ? "1" : "0") +
                      " name " + (name.empty() ? "-" : name) + " bound " +
                      (login && login->serverBound ? "1" : "0") + " refusal " +
                      (login && !login->serverRefusal.empty() ? login->serverRefusal : "-"));
            }
            return 0;
        }
        if (step(world))
            return 0;
    }
    std::fprintf(stderr, "nestwell: --service-run %s: the frame budget ran out\n", service.c_str());
    return 1;
}
