/*
 * Turns a short list of slot specs into a complete episode and drives the lobby room through it.
 * MakeEpisode fills the episode data; Load adds a career record, makes the episode current and
 * hands it to the room, and the small helpers then find slots, windows and states in that room.
 * They read `episode`, so Load has to come before Item, Slot, Tap or Install. A decoration choice
 * made in the room lands in `sent` with its callback and stays open until the test calls Answer.
 * Settings, paths and the data manager are shared by the whole process, so SetUp prepares them for
 * each test.
 */
#pragma once
// A lobby room on a headless world: a temporary data folder, the data manager with a career
// record for episode 10011, an episode record built in the test (slots, variants, pictures), the
// room layer of the lobby (view, cutscene player, variant window, clear effect), the scripted ad
// network, and decoration choices answered by the test (`answers`) instead of a server.
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>

#include "DecorationTestWorld.h"
#include "data/DataManager.h"
#include "data/bundles/EpisodeSpriteAtlas.h"
#include "data/episodes/AlteredDecorationItemSlotInfoContainer.h"
#include "data/episodes/DecorationItemSlot.h"
#include "data/episodes/EpisodeData.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/records/GameOptionInfo.h"
#include "engine/io/Assets.h"
#include "engine/io/Preferences.h"
#include "engine/io/Reachability.h"
#include "framework/popups/PopupManager.h"
#include "framework/popups/UILoadingBlocker.h"
#include "meta/lobby/UICutscene.h"
#include "meta/room/UIEpisodeSlotItem.h"
#include "meta/select/UIEpisodeDataContainer.h"
#include "meta/slots/UISlotItemSelectWindow.h"
#include "meta/slots/UISlot_IconSelectConfirm.h"
#include "net/NetworkClient.h"
#include "platform/ScriptedAdProvider.h"
#include "services/GoogleMobileAdsManager.h"
#include "services/PopupRewardADWait.h"

namespace meta_test {

// What a slot of the test episode is like.
struct SlotSpec {
    // The defaults describe a lone root slot with one variant for 100 coins, so a test sets just
    // the fields it is about.
    int32_t priority_1 = 1;
    int32_t priority_2 = 0;
    int32_t layerPriority = 0;
    uint8_t slotCategory = 0;
    bool hasDefaultImage = false;
    // Pay type and price of each variant, in order. MakeEpisode takes the first five and ignores
    // the rest.
    std::vector<std::pair<EnumSlotPayType, int32_t>> variants{{EnumSlotPayType::Coin, 100}};
};

// Episode no/sub with the given slots (ids code * 100 + n + 1, items id * 10 + v + 1), each
// variant with its picture and icon, and one cutscene line per slot.
inline std::shared_ptr<EpisodeData> MakeEpisode(int32_t no, int32_t sub, const std::vector<SlotSpec>& specs) {
    auto data = std::make_shared<EpisodeData>();
    data->episodeNo = no;
    data->episodeSubNo = sub;
    data->spriteMainBG = "room_test_background";
    // The code is worked out from the two numbers above, so they must be set first: 1 and 1 give
    // 10011.
    const int32_t code = data->EpisodeCode();
    auto atlas = std::make_shared<EpisodeSpriteAtlas>();
    atlas->name = "test_atlas";
    CutsceneScript line;
    line.textKey = "line";
    line.characterName = "Host";
    data->cutscenePrologue.cutsceneScripts = {line};
    data->cutsceneEpilogue.cutsceneScripts = {line};
    for (size_t n = 0; n < specs.size(); ++n) {
        const SlotSpec& spec = specs[n];
        DecorationItemSlot slot;
        // For code 10011 the third slot gets 1001103. Two digits are left for the slot, so ids
        // stay apart from the next episode's up to 99 slots.
        slot.slotID = code * 100 + static_cast<int32_t>(n) + 1;
        slot.itemName = "Slot " + std::to_string(n + 1);
        slot.slotCategory = spec.slotCategory;
        slot.priority_1 = spec.priority_1;
        slot.priority_2 = spec.priority_2;
        slot.layerPriority = spec.layerPriority;
        slot.hasDefaultImage = spec.hasDefaultImage;
        // Icons stand in a row 150 apart: slot 0 at x -400, slot 1 at -250, slot 2 at -100.
        slot.iconPos = {static_cast<float>(n) * 150.f - 400.f, -100.f, 0};
        slot.cutscene.cutsceneScripts = {line};
        // The default picture takes the number ending in 0, such as 10011010_img. Variants count
        // from 1, so the names cannot clash.
        if (spec.hasDefaultImage)
            atlas->spriteNames.insert(std::to_string(slot.slotID * 10) + "_img");
        // The slot keeps its pay types and prices in separate fields. This table of pointers lets
        // the loop below reach them by index; it points into the local `slot` and is valid for
        // this round only.
        int32_t* pairs[][2] = {{&slot.slot_1_pay_type, &slot.slot_1_price},
                               {&slot.slot_2_pay_type, &slot.slot_2_price},
                               {&slot.slot_3_pay_type, &slot.slot_3_price},
                               {&slot.slot_4_pay_type, &slot.slot_4_price},
                               {&slot.slot_5_pay_type, &slot.slot_5_price}};
        // The limit of five matches the rows of the table; a sixth variant would write past its
        // end.
        for (size_t v = 0; v < spec.variants.size() && v < 5; ++v) {
            DecorationItemDetail item;
            item.itemID = slot.slotID * 10 + static_cast<int32_t>(v) + 1;
            item.spriteName = std::to_string(item.itemID) + "_img";
            slot.itemList.push_back(item);
            atlas->spriteNames.insert(std::to_string(item.itemID) + "_img");
            atlas->spriteNames.insert(std::to_string(item.itemID) + "_icon");
            *pairs[v][0] = static_cast<int32_t>(spec.variants[v].first);
            *pairs[v][1] = spec.variants[v].second;
        }
        // All slots share one atlas object, so names added for later slots are seen through the
        // earlier ones too.
        slot.episodeAtlas = atlas;
        slot.slotAtlas = atlas;
        // The slot is copied into the list, so everything written through `pairs` has to be done
        // by now.
        data->listDecorationSlots.push_back(slot);
    }
    return data;
}

class RoomWorld : public DecorationWorld {
protected:
    // One choice the room has sent, with the callback that is waiting for its result.
    struct SentChoice {
        int32_t slotNo = 0;
        int32_t variant = 0;
        int32_t price = 0;
        EnumSlotPayType payType = EnumSlotPayType::Coin;
        std::function<void(bool, int32_t, int32_t)> answer;
    };

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep the folders of parallel runs apart. An old
        // folder under the same name is removed first, as process ids come round again.
        root = std::filesystem::temp_directory_path() / ("nestwell-meta-" + std::to_string(::getpid()) + "-" +
                                                         info->test_suite_name() + "." + info->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        // The paths are set before the base set-up, so that whatever it reads or writes stays in
        // the test's own folder.
        engine::Assets::SetPersistentDataPath(root / "data");
        engine::Assets::SetTemporaryCachePath(root / "cache");
        engine::Preferences::ResetShared();
        engine::Reachability::SetReachable(true);
        DataManager::ClearQuittingForNewRun();
        DecorationWorld::SetUp();
        GameOptionInfo::ResetToDefaults();
        DataManager::Instance()->SetSelectEpisodeSlotSender(
            [this](int32_t, int32_t, int32_t slotNo, int32_t imageIdx, int32_t price, EnumSlotPayType payType,
                   uint32_t, std::function<void(bool, int32_t, int32_t)> done) {
                // Nothing is answered here: the callback moves into `sent`, which lets a test look
                // at the room while a choice is still pending.
                sent.push_back({slotNo, imageIdx, price, payType, std::move(done)});
            });
        // Enough for ten default variants at 100 coins.
        DataManager::MyInfo().coin = 1000;
        DataManager::MyInfo().cash = 10;
        PopupRewardADWait::RegisterTemplate();
        auto provider = std::make_unique<platform::ScriptedAdProvider>();
        // The plain pointer is taken before ownership moves to the ads manager. The test scripts
        // ads through `ads` but must not delete it. The provider is in place before InitAD starts
        // it.
        ads = provider.get();
        GoogleMobileAdsManager::Instance()->SetAdProvider(std::move(provider));
        GoogleMobileAdsManager::Instance()->InitAD(MEDIATION_TYPE::APPLOVIN_MAX);
        room = UIEpisodeDataContainer::Build(*canvas);
        BackButtonHandler::Instance()->StartBackButtonEvent();
        Frame();
    }
    // The base world is torn down while the test's paths still hold; the folder goes last. Passing
    // `ec` keeps a failed removal from throwing out of the tear-down.
    void TearDown() override {
        DecorationWorld::TearDown();
        engine::Preferences::ResetShared();
        engine::Assets::ResetPaths();
        engine::Reachability::SetReachable(true);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Makes the episode current with a career record (prologue played, nothing placed unless given).
    void Load(std::shared_ptr<EpisodeData> data, std::vector<int32_t> selected = {},
              bool isUserSwitch = false) {
        episode = data;
        EpisodeProgressInfo record;
        record.episodeCode = data->EpisodeCode();
        record.isProloguePlayed = true;
        // An empty list becomes one -1 per slot, meaning nothing placed. A list that is given is
        // used as it is, so it needs one entry for each slot.
        record.selectedSlotItems =
            selected.empty() ? std::vector<int32_t>(data->listDecorationSlots.size(), -1) : selected;
        record.slotCountExceptCleaning = static_cast<int32_t>(data->listDecorationSlots.size());
        EpisodeProgressContainer& career = DataManager::EpisodeProgress();
        // The career holds this one record, which is both the current and the last episode. A
        // pointer from Record should be fetched again after another Load.
        career.episodeProgressInfo = {record};
        career.currentEpisodeCode = record.episodeCode;
        career.lastEpisodeCode = record.episodeCode;
        room->LoadEpsodeData(data, room->slotSelectWindow.Get(), nullptr, isUserSwitch);
        Frame();
    }
    EpisodeProgressInfo* Record() { return DataManager::EpisodeProgress().CurrentEpisodeProgressInfo(); }
    UIEpisodeSlotItem* Item(int32_t n) { return room->SlotItemByID(episode->EpisodeCode() * 100 + n + 1); }
    DecorationItemSlot& Slot(int32_t n) { return episode->listDecorationSlots[static_cast<size_t>(n)]; }
    UISlotItemSelectWindow& Window() { return *room->slotSelectWindow.Get(); }
    UICutscene& Cutscene() { return *room->uiCutscene.Get(); }
    // Position in the room's own slot list, or -1 when the item is not in it.
    int32_t IndexOf(UIEpisodeSlotItem* item) {
        const auto& list = room->SlotList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].Get() == item)
                return static_cast<int32_t>(i);
        return -1;
    }
    void Tap(int32_t n) { Item(n)->OnClickIcon(); }
    // Tap and drop the handle onto slot n: its variant window opens.
    void Install(int32_t n) {
        // Dropping works only in the confirm state that the tap leads to, so the state is checked
        // before the cast. A failed ASSERT leaves just this helper; the calling test goes on.
        Tap(n);
        ASSERT_EQ(Item(n)->currentState(), EnumEpisodeSlotState::IconSelectConfirm);
        auto* state = dynamic_cast<UISlot_IconSelectConfirm*>(Item(n)->Fsm().CurrentState());
        ASSERT_NE(state, nullptr);
        state->OnDropSuccess();
    }
    // Taps every open cutscene through to its close.
    void TapThroughCutscenes() {
        // At most 20 rounds of 2.55 s each, so a cutscene that never closes ends in a failed check
        // and not in an endless loop.
        for (int guard = 0; guard < 20 && Cutscene().IsPlaying(); ++guard) {
            Run(1.5f);
            Cutscene().OnClick();
            Run(1.05f);
        }
    }
    void Answer(size_t i, bool granted) {
        ASSERT_LT(i, sent.size());
        // The callback is moved out before it runs: it may send another choice, and `sent` could
        // then move its entries in memory. It also means each choice is answered once. The reply
        // carries the current coins and cash, so a test that expects a payment must change them
        // first.
        auto done = std::move(sent[i].answer);
        done(granted, DataManager::MyInfo().coin, DataManager::MyInfo().cash);
    }
    std::string CurrentPopupName() {
        auto* popup = VexaFramework::Popup::PopupManager::Instance()->currentPopup();
        // A dash stands for no popup, so tests can compare names without a null check.
        return popup ? popup->gameObject()->name() : "-";
    }

    std::filesystem::path root;
    UIEpisodeDataContainer* room = nullptr;
    std::shared_ptr<EpisodeData> episode;
    // Choices in the order they were sent. Load does not clear them, so indexes run on over
    // several loads within a test.
    std::vector<SentChoice> sent;
    platform::ScriptedAdProvider* ads = nullptr;
};

}  // namespace meta_test
