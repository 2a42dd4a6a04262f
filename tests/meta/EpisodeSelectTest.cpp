// The episode-select windows: where the carousel opens, the broker's choice of window, the badge,
// and the cards' enter rules, texts, stars and download bar, with a bundle that does not come.
#include <filesystem>
#include <fstream>

#include "LobbyWorld.h"
#include "data/bundles/LocalizationText.h"
#include "engine/io/Assets.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/popups/UILoadingBlocker.h"
#include "meta/coverflow/CellClickParam.h"
#include "meta/select/UIButtonOpenEpisodeWidnow.h"
#include "meta/select/UICareerEpisodeCoverFlowController.h"
#include "meta/select/UIEpisodeSelectCell.h"
#include "meta/select/UIEpisodeSelectCellStarPointProgress.h"
#include "meta/select/UIEpisodeWindowBroker.h"
#include "meta/select/UISpecialEpisodeCoverFlowController.h"
#include "meta/select/UISpecialEpisodeSelectCell.h"

namespace lobby_test {
namespace {

// Starts each test in an entered lobby and offers helpers to open the career window and to bring
// one of its cards into the state a tap needs.
class EpisodeSelectTest : public LobbyWorld {
protected:
    void SetUp() override {
        LobbyWorld::SetUp();
        lobby = EnterLobby();
        // A fatal failure during SetUp makes the framework skip the test body, so the tests can
        // use lobby without checking it.
        ASSERT_NE(lobby, nullptr);
        AnswerPending();
    }
    UIEpisodeSelectWindow* OpenCareer() {
        lobby->context().careerEpisodeWindow->OpenEpisodeWindow();
        // The window is read after these steps, to give it time to be built. The result can still
        // be null, which is why each caller checks it.
        Step(3);
        return lobby->context().careerEpisodeWindow->uiEpisodeSelectWindow.Get();
    }
    // Looks a card up by the episode index it shows, not by its place in the list of cells. The
    // result is null if no cell shows that index or the cell is of another kind.
    UIEpisodeSelectCell* Card(UIEpisodeSelectWindow* window, int index) {
        for (auto& ref : window->coverFlow->cells)
            if (ref.Get() && ref.Get()->Index == index)
                return dynamic_cast<UIEpisodeSelectCell*>(ref.Get());
        return nullptr;
    }
    // The card at `index` focused and settled, as the carousel leaves it after a glide.
    UIEpisodeSelectCell* Settled(UIEpisodeSelectWindow* window, int index) {
        window->coverFlow->SelectCellIndex(index);
        // The card is looked up after the glide, since the cell that shows an index can be a
        // different one once the carousel has moved.
        Run(1.0f);
        UIEpisodeSelectCell* card = Card(window, index);
        // The remaining offset is set to exactly 0, so that a small leftover of the glide does not
        // decide whether a tap counts.
        if (card)
            card->FlowIndexOffset = 0;
        return card;
    }

    LobbyScene* lobby = nullptr;
};

TEST_F(EpisodeSelectTest, TheCareerWindowOpensAtTheLastReachedEpisodeOrTheFirst) {
    struct Case {
        int32_t last;
        // The index is the place in the list 10011, 10012, 10021, 10022, so 10022 opens at 3. Code
        // 10099 is not in the list, and the window falls back to the first card.
        float index;
    } cases[] = {{10022, 3}, {10021, 2}, {10099, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        DataManager::EpisodeProgress().lastEpisodeCode = c.last;
        UIEpisodeSelectWindow* window = OpenCareer();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->IsOpen());
        EXPECT_FLOAT_EQ(window->coverFlow->layout->CurrentIndex, c.index);
        EXPECT_EQ(window->coverFlow->data.size(), 4u);
        // Closed before the next round, so that each case goes through a full opening and picks
        // its own start index.
        window->OnClose();
        EXPECT_FALSE(window->IsOpen());
    }
}

TEST_F(EpisodeSelectTest, TheBrokerOpensTheWindowOfTheEnteredKind) {
    DataManager::SpecialEpisodeProgress().episodeProgressInfo = {Episode(20011)};
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
    // The career window is opened first so that the broker has something to close: choosing the
    // special window must not leave both open.
    lobby->context().careerEpisodeWindow->OpenEpisodeWindow();
    lobby->context().episodeWindowBroker->OnEpisodeWindowOpen();
    Step(3);
    auto* special = lobby->context().specialEpisodeWindow->uiEpisodeSelectWindow.Get();
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(special->IsOpen());
    EXPECT_TRUE(lobby->context().episodeWindowBroker->specialToggle->isOn());
    EXPECT_FALSE(lobby->context().careerEpisodeWindow->uiEpisodeSelectWindow->IsOpen());
    EXPECT_TRUE(lobby->context().episodeWindowBroker->toggleGroup->activeSelf()) << "10021 is reached";
}

TEST_F(EpisodeSelectTest, TheBadgeShowsOnlyWhileANewerEpisodeIsReached) {
    auto* badge = world.FindObjectOfType<UIButtonOpenEpisodeWidnow>();
    ASSERT_NE(badge, nullptr);
    // The player stands in 10012 while 10021 is already reached, so there is something newer to
    // announce.
    badge->CheckExistNewEpisode();
    EXPECT_TRUE(badge->iconNew->activeSelf());
    // Now the current episode is also the last reached one, and the badge has to go at the next
    // check. It does not follow the data by itself here; the check is called again.
    DataManager::EpisodeProgress().currentEpisodeCode = 10021;
    badge->CheckExistNewEpisode();
    EXPECT_FALSE(badge->iconNew->activeSelf());
}

TEST_F(EpisodeSelectTest, TheEnterButtonWorksOnlyOnASettledReachedCard) {
    UIEpisodeSelectWindow* window = OpenCareer();
    ASSERT_NE(window, nullptr);
    std::vector<int> switched;
    // Takes the place of the real switch, so no room is loaded. Each entry packs number and sub
    // number into one value: episode 1, sub 2 becomes 12.
    window->coverFlow->onSwitchEpisode = [&](int32_t no, int32_t sub, bool) {
        switched.push_back(no * 10 + sub);
    };
    UIEpisodeSelectCell* beyond = Settled(window, 3);  // 10022, after the last reached 10021
    ASSERT_NE(beyond, nullptr);
    EXPECT_TRUE(beyond->IsFocusted());
    EXPECT_TRUE(beyond->lockObj->activeSelf()) << "a room not reached yet shows its lock";
    EXPECT_FALSE(beyond->buttonEnterEnabled->activeSelf()) << "and its enter button in the inactive look";
    // The tap on a locked card must have no effect at all, so the download bar stays hidden too.
    beyond->OnClick();
    EXPECT_FALSE(beyond->downloadSlider->gameObject()->activeSelf());
    UIEpisodeSelectCell* card = Settled(window, 1);  // 10012, shipped with the game
    ASSERT_NE(card, nullptr);
    // A card counts as settled a little before it stands still: an offset of 0.02 still blocks the
    // tap and 0.005 lets it through. This keeps a tap during a glide from entering a room passing
    // by.
    card->FlowIndexOffset = 0.02f;  // still gliding
    card->OnClick();
    EXPECT_TRUE(switched.empty());
    card->FlowIndexOffset = 0.005f;
    card->OnClick();
    EXPECT_EQ(switched, std::vector<int>{12});
    EXPECT_TRUE(UILoadingBlocker::Instance()->IsShowing()) << "until the room has loaded";
    UIEpisodeSelectCell* missing = Settled(window, 2);  // 10021: its bundle is not on the device
    ASSERT_NE(missing, nullptr);
    // The same button has two meanings. For a room on the device it enters, for one whose bundle
    // is missing it starts the download, and the player has to tap again to enter.
    missing->OnClick();
    EXPECT_TRUE(missing->downloadSlider->gameObject()->activeSelf());
    EXPECT_EQ(switched.size(), 1u) << "a download does not enter";
}

TEST_F(EpisodeSelectTest, ABundleThatDoesNotComeShowsOfflineAndTheConnectionLostPopup) {
    UIEpisodeSelectWindow* window = OpenCareer();
    ASSERT_NE(window, nullptr);
    UIEpisodeSelectCell* card = Settled(window, 2);
    ASSERT_NE(card, nullptr);
    card->OnClick();
    // The download gets a second to fail. Afterwards the card must be out of its downloading
    // state, with the bar full behind the text, and the popup must explain what happened.
    Run(1.0f);
    EXPECT_FALSE(card->isDownloading);
    EXPECT_EQ(card->downloadProgressText->text(), "Offline");
    EXPECT_FLOAT_EQ(card->downloadSlider->value(), 1);
    EXPECT_EQ(CurrentName(), "PopUpConnectionLost");
}

TEST_F(EpisodeSelectTest, OfflineTheEnterButtonShowsOfflineAndStartsNoDownload) {
    UIEpisodeSelectWindow* window = OpenCareer();
    ASSERT_NE(window, nullptr);
    UIEpisodeSelectCell* card = Settled(window, 2);
    ASSERT_NE(card, nullptr);
    // The connection goes away after the window is open and the card has settled, so the tap is
    // what meets the missing network.
    engine::Reachability::SetReachable(false);
    card->OnClick();
    Run(1.0f);
    EXPECT_FALSE(card->isDownloading);
    EXPECT_EQ(card->downloadProgressText->text(), "Offline");
    EXPECT_FLOAT_EQ(card->downloadSlider->value(), 1);
    EXPECT_EQ(CurrentName(), "PopUpConnectionLost");
}

TEST_F(EpisodeSelectTest, ACardShowsItsProgressTextsAndDownloadFraction) {
    // The 20 is the record's star points. The gauge ends at three points for each counted slot, so
    // 12 slots give 36.
    EpisodeProgressInfo record = Episode(10021, 20);
    record.slotCountExceptCleaning = 12;
    record.episodeStars = 1;
    // Index 2 is episode 10021 in the record list. It is replaced before the window opens, because
    // the cards take their content from the records when they are filled.
    DataManager::EpisodeProgress().episodeProgressInfo[2] = record;
    UIEpisodeSelectWindow* window = OpenCareer();
    ASSERT_NE(window, nullptr);
    UIEpisodeSelectCell* card = Card(window, 2);
    ASSERT_NE(card, nullptr);
    UIEpisodeSelectCellStarPointProgress* stars = card->uiEpisodeStarProgress.Get();
    EXPECT_FLOAT_EQ(stars->gage->maxValue, 36);
    EXPECT_FLOAT_EQ(stars->gage->value(), 20);
    EXPECT_EQ(stars->txtProgress->text(), "20 / 36");
    // The lit icons follow episodeStars, which is 1 here, so the first is on and the other two are
    // off.
    EXPECT_TRUE(stars->iconStar[0]->activeSelf());
    EXPECT_FALSE(stars->iconStar[1]->activeSelf());
    EXPECT_FALSE(stars->iconStar[2]->activeSelf());
    EXPECT_EQ(card->textTitle->text(), "Coming Soon") << "no translation of EP10021_Title";
    EXPECT_EQ(card->textDesc->text(), "");
    // The percentage is cut off, not rounded: 45.7 becomes 45, so the text does not run ahead of
    // the download. The bar keeps the exact fraction.
    card->OnProgress(0.457f);
    EXPECT_EQ(card->downloadProgressText->text(), "45%");
    EXPECT_FLOAT_EQ(card->downloadSlider->value(), 0.457f);
}

TEST_F(EpisodeSelectTest, ACardWhoseTextTableIsCachedShowsItsTitleAtOnce) {
    // The table of a room that is not the current one, left on the device by an earlier run.
    const std::filesystem::path folder =
        engine::Assets::PersistentDataPath() / "Language" / std::to_string(GameOptionInfo::Language_ver());
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the table is
    // completely on disk before the next line looks for it.
    std::ofstream(folder / "10022.csv")
        << "Key,English\nEP10022_Title,The Study\nEP10022_Description,Books.\n";
    ASSERT_TRUE(LocalizationText::IsCachedEpisodeScriptTextFile(10022));
    UIEpisodeSelectWindow* window = OpenCareer();
    ASSERT_NE(window, nullptr);
    // Index 3 is episode 10022. Its card is read without any further waiting, so the title has to
    // come from the cached table as the card is filled.
    UIEpisodeSelectCell* card = Card(window, 3);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->textTitle->text(), "The Study") << "not \"Coming Soon\" until some later refresh";
    EXPECT_EQ(card->textDesc->text(), "Books.");
}

TEST_F(EpisodeSelectTest, ACareerSwitchWhoseRoomCannotLoadKeepsTheRoomAndSaysSo) {
    DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE::SPECIAL);
    // Entering from a card leaves the blocker showing until the room has loaded. It is raised by
    // hand here because the test calls the switch directly.
    UILoadingBlocker::Instance()->ShowLoadingBlocker(false);
    // Entering the lobby has sent requests of its own; they are cleared so that the count below
    // covers this switch alone.
    server.requests.clear();
    // The bundle of 10021 is not on the device and cannot be fetched. The entered kind and the
    // current episode may change only once the room is there, so both must still have their old
    // values.
    lobby->context().careerEpisodeWindow->SwitchEpisode(2, 1, true);
    Run(1.0f);
    EXPECT_EQ(DataManager::CurrentEnteredEpisodeType(), EPISODE_TYPE::SPECIAL);
    EXPECT_EQ(DataManager::EpisodeProgress().currentEpisodeCode, 10012);
    EXPECT_EQ(Count("/episode/move"), 0u) << "nothing is reported for a room not shown";
    EXPECT_EQ(CurrentName(), "PopUpConnectionLost");
    // The failed path has to take the blocker down as well, otherwise the player could not reach
    // the popup that reports the failure.
    EXPECT_FALSE(UILoadingBlocker::Instance()->IsShowing());
}

TEST_F(EpisodeSelectTest, ASpecialCardEntersItsEpisodeNumberAndOnlyWhenOpened) {
    EpisodeProgressInfo record = Episode(20011);
    record.isOpened = true;
    // Two episodes that differ in isOpened: the first is open to the player, the second keeps the
    // flag's default.
    DataManager::SpecialEpisodeProgress().episodeProgressInfo = {record, Episode(20021)};
    lobby->context().specialEpisodeWindow->OpenEpisodeWindow();
    Step(3);
    auto* window = lobby->context().specialEpisodeWindow->uiEpisodeSelectWindow.Get();
    ASSERT_NE(window, nullptr);
    Run(1.0f);
    std::vector<CellClickParam> clicks;
    UISpecialEpisodeSelectCell* opened = nullptr;
    UISpecialEpisodeSelectCell* closed = nullptr;
    for (auto& ref : window->coverFlow->cells) {
        auto* card = dynamic_cast<UISpecialEpisodeSelectCell*>(ref.Get());
        ASSERT_NE(card, nullptr);
        // Replaces the window's own handler, so clicks are collected and not acted on. The pointer
        // form of any_cast gives null for another type of argument instead of throwing.
        card->OnClickEvent = [&](CoverFlow::UICoverflowCellBase*, const std::any& args) {
            if (auto* p = std::any_cast<CellClickParam>(&args))
                clicks.push_back(*p);
        };
        (card->Index == 0 ? opened : closed) = card;
    }
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->lockObj->activeSelf());
    // Focused and perfectly settled, so nothing but the unopened episode can be the reason that
    // the tap is ignored.
    closed->CurrentFocused(true);
    closed->FlowIndexOffset = 0;
    closed->OnClick();
    EXPECT_FALSE(closed->buttonEnterEnabled->activeSelf());
    EXPECT_FALSE(closed->downloadSlider->gameObject()->activeSelf()) << "an unopened episode ignores taps";
    opened->CurrentFocused(true);
    // The same small offset that a career card accepts.
    opened->FlowIndexOffset = 0.005f;
    EXPECT_TRUE(opened->buttonEnterEnabled->activeSelf());
    opened->OnClick();  // not on the device: the bar starts
    EXPECT_TRUE(opened->downloadSlider->gameObject()->activeSelf());
    opened->OnSelectCell();
    // Exactly one click arrives, the one from selecting the card. Neither the ignored tap nor the
    // one that started the download sent any, and a selection is not marked as a confirmation to
    // enter.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(clicks[0].IsConfirmation);
}

}  // namespace
}  // namespace lobby_test
