/*
 * Runs one headless session from the first scene into the lobby and then through four stages: the
 * episode clear popups, the cross promotion, the support page and the notification list. The
 * stages are chained, so the first one that answers false ends the run. They share one frame
 * counter, so the budget covers the whole run rather than each stage. Waiting takes two forms:
 * until a condition holds, which gives up at the budget, and for a stretch of seconds, which
 * doesn't look at it.
 */
#include "debug/OutsideServicesRun.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "data/DataManager.h"
#include "data/defines/EnumSceneNames.h"
#include "data/scenes/SceneController.h"
#include "debug/SceneWalk.h"
#include "debug/TopPopup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/HttpClient.h"
#include "engine/render/RenderSystem.h"
#include "framework/popups/PopupBase.h"
#include "framework/popups/PopupManager.h"
#include "meta/lobby/InitialPopUpSequenceController.h"
#include "meta/lobby/LobbyContext.h"
#include "meta/lobby/LobbyScene.h"
#include "meta/lobby/UICutscene.h"
#include "meta/popups/EpisodeRewardPopup.h"
#include "meta/popups/OptionPopup.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "platform/ScreenNotice.h"
#include "platform/ShareSheet.h"
#include "platform/UrlOpener.h"
#include "services/outside/CrossPromotion.h"
#include "services/outside/ExternalServices.h"
#include "services/outside/PopUpEpisodeShare.h"
#include "services/outside/PopUpNotificationList.h"
#include "services/outside/PopUpSupport.h"
#include "services/outside/ReviewPopup.h"
#include "services/outside/SendMailToCS.h"
#include "services/outside/Vx_CrossPromotionPopup.h"

namespace {

using VexaFramework::Popup::PopupBase;
using VexaFramework::Popup::PopupManager;

class Driver {
public:
    // The backend is built in the initialiser list, so the headless screen exists before the body
    // loads the first scene. Step uses the HTTP client without a check, so that service must
    // already be registered in the world here.
    Driver(engine::World& world, std::string folder, int64_t budget, int width, int height)
        : _world(world),
          _folder(std::move(folder)),
          _budget(budget),
          _headless(world, Options(width, height)) {
        world.LoadScene(ToSceneName(EnumSceneNames::_0_Init));
        _http = world.GetService<engine::HttpClient>();
    }

    // Static because the initialiser list calls it while the Driver is still being built; it
    // touches no member.
    static engine::HeadlessOptions Options(int width, int height) {
        engine::HeadlessOptions options;
        options.width = width;
        options.height = height;
        options.clock = engine::HeadlessClockMode::FreeRunning;
        options.realFonts = true;
        return options;
    }

    // The one place where frames are run, so `_frames` also counts those spent on pictures and
    // nested waits. The wait on the HTTP client gives replies a moment to arrive instead of racing
    // the frames ahead.
    void Step() {
        _headless.Step(1);
        _http->WaitForActivity(1);
        ++_frames;
    }
    // Frames until `done` holds; false when the budget ran out.
    bool Until(const std::function<bool()>& done) {
        // The condition is tested before the budget: one that already holds answers true without
        // running a frame, even with the budget spent.
        while (!done()) {
            // A quit request ends the wait just as a spent budget does, so callers can't tell the
            // two apart.
            if (_frames >= _budget || _world.quitRequested())
                return false;
            Step();
        }
        return true;
    }
    void Seconds(double seconds) {
        // Counts a second as 60 frames, so 1.5 gives 90 frames and 0.2 gives 12. The budget isn't
        // looked at here; the next Until does that.
        const int64_t end = _frames + static_cast<int64_t>(seconds * 60);
        while (_frames < end) Step();
    }
    PopupBase* Current() const { return PopupManager::Instance()->currentPopup(); }
    // Answers "-" when no popup is open, a value that ClearSequence tests for.
    std::string CurrentName() const {
        PopupBase* popup = Current();
        return popup ? popup->gameObject()->name() : std::string("-");
    }
    void Picture(const std::string& name) {
        if (_folder.empty())
            return;
        // Creates missing parent folders too, and does nothing when the folder is already there.
        std::filesystem::create_directories(_folder);
        const std::string file = (std::filesystem::path(_folder) / (name + ".png")).string();
        // Has three states: no value while the capture is pending, an empty text once the picture
        // is written, and an error text when it failed.
        std::optional<std::string> result;
        _world.GetService<engine::RenderSystem>()->CaptureScreen(
            file, [&result](const std::string& e) { result = e; });
        for (int i = 0; i < 3 && !result; ++i) Step();
        std::printf("  picture %s%s\n", file.c_str(), result && result->empty() ? "" : " (not written)");
    }
    // Prints just the notices added since the last call, because `_notices` keeps its place
    // between calls. With 2 printed and 5 shown, it prints entries 2, 3 and 4.
    void Notices() {
        const auto& shown = _world.GetService<platform::ScreenNotice>()->shown();
        for (; _notices < shown.size(); ++_notices) std::printf("  notice \"%s\"\n", shown[_notices].c_str());
    }

    bool ReachLobby() {
        // Kept outside the condition, so the start button is tapped once over all the frames of
        // the wait.
        bool pressed = false;
        const std::string lobbyName = ToSceneName(EnumSceneNames::_2_Lobby);
        return Until([&] {
            SceneWalk::PressLoginStart(_world, pressed, [&](engine::Vector2 p) { _headless.Tap(p); });
            return SceneWalk::IsSettledIn(_world, lobbyName) && LobbyScene::Find();
        });
    }

    // A cutscene takes a tap once its line has shown, and closes over a second.
    void TapThroughCutscene(UIEpisodeDataContainer& room) {
        // The guard bounds the taps, so a cutscene that keeps playing can't hold the run for good.
        // One round is 90 + 63 = 153 frames, so 60 rounds come to at most 9180. The cutscene is
        // looked up afresh each round because it may have gone.
        for (int guard = 0; guard < 60; ++guard) {
            UICutscene* cutscene = room.uiCutscene.Get();
            if (!cutscene || !cutscene->IsPlaying())
                return;
            Seconds(1.5);
            cutscene->OnClick();
            Seconds(1.05);
        }
    }

    // The room's clear sequence, each of its popups answered as a player would.
    bool ClearSequence(LobbyContext& lobby) {
        UIEpisodeDataContainer* room = lobby.room.Get();
        if (!room)
            return false;
        // The room's own cutscene of this visit (a new player's prologue) is tapped through first.
        TapThroughCutscene(*room);
        // Cleared first, so that the value printed after the rate button shows this run's press
        // and not one from an earlier session.
        DataManager::StatisticInfo().SetClickedReviewButton(false);
        std::printf("clear sequence of episode %d\n", DataManager::EpisodeProgress().currentEpisodeCode);
        room->PlayEpilogueEffect();
        // The name of the popup handled last. A popup stays open over many frames, and this keeps
        // it from being answered again on each of them.
        std::string seen;
        // This condition acts as well as tests: it answers a new popup, then returns false so that
        // Until runs another frame and looks again. The frames it spends inside count against the
        // same budget.
        const bool ended = Until([&] {
            if (UICutscene* cutscene = room->uiCutscene.Get(); cutscene && cutscene->IsPlaying()) {
                TapThroughCutscene(*room);
                return false;
            }
            const std::string name = CurrentName();
            // With nothing new on screen, the sequence is over once its last recorded step is
            // "after end". Since "-" is not stored in `seen`, a popup that closes and comes back
            // under the same name straight away is not answered twice.
            if (name == seen || name == "-") {
                const auto& steps = room->ClearSteps();
                return !steps.empty() && steps.back() == "after end";
            }
            seen = name;
            // Lets the popup settle before its picture. The answer below goes by the type of the
            // popup on top after this wait, not by the name read before it.
            Seconds(1.0);
            std::printf("  popup %s\n", name.c_str());
            Picture("clear-" + name);
            if (auto* reward = TopPopupAs<EpisodeRewardPopup>()) {
                reward->OnClaimButton();
            } else if (auto* review = TopPopupAs<ReviewPopup>()) {
                review->OnRateButton();
                std::printf("  rate pressed: clickedReviewButton %d\n",
                            DataManager::StatisticInfo().ClickedReviewButton() ? 1 : 0);
            } else if (auto* share = TopPopupAs<PopUpEpisodeShare>()) {
                share->Share();
                const auto& files = _world.GetService<platform::ShareSheet>()->shared();
                std::printf("  shared %s\n", files.empty() ? "nothing" : files.back().string().c_str());
            } else {
                Current()->Close();
            }
            Notices();
            return false;
        });
        // Printed even when the wait failed, so the output shows how far the sequence got.
        std::printf("  steps:");
        for (const std::string& step : room->ClearSteps()) std::printf(" [%s]", step.c_str());
        std::printf("\n");
        return ended;
    }

    bool CrossPromotion(LobbyContext& lobby) {
        using namespace Vx_CrossPromotion;
        Vx_CrossPromotionBase* promotion = Vx_CrossPromotionBase::Instance();
        InitialPopUpSequenceController* entry = lobby.initialPopUps.Get();
        if (!promotion || !entry)
            return false;
        // The conditions are bits of one value, each tested with its own mask. A missing reply or
        // banner is just reported here; the stage fails later if the popup doesn't appear.
        std::printf(
            "cross promotion: reply %s, banner %s\n",
            promotion->conditionManager.currentCondition & IsInitialized ? "received" : "missing",
            promotion->conditionManager.currentCondition & CP_BannerImageReady ? "stored" : "missing");
        // Must come before the check, since this popup belongs to a lost level. The second check
        // below runs without a new note, to show the difference.
        ExternalServices::NoteLevelFailed();
        entry->CheckCrossPromotionPopUp();
        if (!Until([&] { return TopPopupAs<Vx_CrossPromotionPopup>() != nullptr; }))
            return false;
        Seconds(1.0);
        auto* banner = TopPopupAs<Vx_CrossPromotionPopup>();
        std::printf("  popup %s after a lost level, link %s\n", CurrentName().c_str(),
                    banner->targetStoreURL.c_str());
        Picture("cross-promotion");
        std::printf("  open: %s\n", banner->OnOpen() ? "opened" : "refused");
        Notices();
        Seconds(1.0);
        entry->CheckCrossPromotionPopUp();
        std::printf("  the same lobby without a new failure: %s\n",
                    TopPopupAs<Vx_CrossPromotionPopup>() ? "shows it again" : "shows nothing");

        // Overwrites the stored link in memory and shows the popup directly, without going through
        // the lobby's entry sequence. Nothing here puts the old link back, so this part comes last
        // in the stage.
        promotion->currentCrossPromotionData.url = "javascript:alert(document.cookie)//";
        auto* unsafe =
            PopupManager::Instance()->ShowPopup<Vx_CrossPromotionPopup>(Vx_CrossPromotionPopup::NAME);
        if (!unsafe)
            return false;
        Seconds(1.0);
        std::printf("  a reply with the link %s: open %s\n", unsafe->targetStoreURL.c_str(),
                    unsafe->OnOpen() ? "opened" : "refused");
        Seconds(1.0);
        return true;
    }

    bool Support() {
        SendMailToCS* support = SendMailToCS::Instance();
        if (!support)
            return false;
        // Where the player finds help and the notification list: the option popup.
        if (OptionPopup* options = OptionPopup::Show()) {
            Seconds(1.5);
            std::printf("option popup %s with \"Help\" and \"Notifications\"\n", CurrentName().c_str());
            Picture("options");
            options->Close();
            Seconds(1.0);
        }
        // The page is awaited rather than expected at once, so it may open some frames after the
        // request.
        support->SendMail();
        if (!Until([&] { return TopPopupAs<PopUpSupport>() != nullptr; }))
            return false;
        Seconds(1.0);
        auto* page = TopPopupAs<PopUpSupport>();
        std::printf("support page %s (settings %s)\n", CurrentName().c_str(),
                    support->settingsComplete ? "complete" : "incomplete");
        Picture("support");
        page->OnNotHelpful();
        page->OnContactUs();
        Seconds(0.2);
        Picture("support-contact");
        page->Close();
        Seconds(1.0);
        return true;
    }

    bool Notifications() {
        // A save, as when the game loses focus: the week's reminders are scheduled from now.
        DataManager::Instance()->SaveAllDataToFile();
        // Opened after the save, so that the reminders it scheduled can be listed.
        PopUpNotificationList* list = PopUpNotificationList::Open();
        if (!list)
            return false;
        Seconds(1.0);
        std::printf("notification list %s\n", CurrentName().c_str());
        Picture("notifications");
        list->Close();
        Seconds(1.0);
        return true;
    }

private:
    engine::World& _world;
    std::string _folder;
    int64_t _budget;
    int64_t _frames = 0;
    // Index of the first notice not yet printed.
    size_t _notices = 0;
    engine::HeadlessBackend _headless;
    std::shared_ptr<engine::HttpClient> _http;
};

}  // namespace

int OutsideServicesRun::Run(engine::World& world, const std::string& folder, int64_t frameBudget, int width,
                            int height) {
    // The driver owns the backend, so the headless session lasts until this function returns.
    Driver driver(world, folder, frameBudget, width, height);
    if (!driver.ReachLobby()) {
        std::fprintf(stderr, "nestwell: --outside-services: the lobby was not reached\n");
        return 1;
    }
    // The lobby's own entry (map effect, tutorial steps) settles first.
    driver.Seconds(10.0);
    LobbyScene* scene = LobbyScene::Find();
    if (!scene) {
        std::fprintf(stderr, "nestwell: --outside-services: the lobby has gone\n");
        return 1;
    }
    // Borrowed from the scene, so the stages depend on this lobby staying loaded while they run.
    LobbyContext& lobby = scene->context();
    // The && chain keeps the order and skips the stages after a failed one. Each stage closes or
    // answers its popups before the next looks for its own.
    const bool ok = driver.ClearSequence(lobby) && driver.CrossPromotion(lobby) && driver.Support() &&
                    driver.Notifications();
    // The same message serves each stage; the lines already printed tell which one stopped.
    if (!ok)
        std::fprintf(stderr, "nestwell: --outside-services: a step was not reached in the frame budget\n");
    std::fflush(stdout);
    return ok ? 0 : 1;
}
