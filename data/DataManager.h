#pragma once
// The single holder of the player's and the game's data: the six cache containers, loaded from
// their files when the login scene starts, replaced by the server's records at login (keeping what
// only the device knows), and written back whenever the game loses focus or quits.
//
// Loading never leaves a container missing: a cache file that is absent, empty or malformed falls
// back to the shipped copy ("Plumvane/" in the content folder), and a shipped copy that is missing
// or malformed to a new default record, each step with a log line naming the file and the reason.
// A malformed cache file is kept aside as "<file>.bad". Every write replaces its file atomically.
//
// Calls that belong to higher layers (the lives catch-up, the push reminders after a save) are
// hooks that those layers install; the data layer sends no server message itself.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <optional>
#include <utility>
#include "data/CacheFileWriter.h"
#include "data/DataManagerReadyFlag.h"
#include "data/defines/EpisodeType.h"
#include "data/defines/LocalDay.h"
#include "data/episodes/AlteredDecorationItemSlotInfoContainer.h"
#include "data/episodes/EpisodeProgressContainer.h"
#include "data/episodes/SelectEpisodeSlotSender.h"
#include "data/episodes/SpecialEpisodeProgressContainer.h"
#include "data/records/GameInfoContainer.h"
#include "data/records/GameLevelDataContainer.h"
#include "data/records/UserInfoContainer.h"

#include "data/CacheFileWriter.h"
#include "framework/services/Singleton.h"
#include "framework/services/TLog.h"

class DataManager : public Singleton<DataManager> {
public:
    // The containers; never missing once InitAllData has run (before it they hold defaults).
    static UserInfoContainer& UserInfo();
    static ::UserInfo& MyInfo();
    static UserStatisticInfo& StatisticInfo();
    static GameLevelDataContainer& LevelData();
    static GameInfoContainer& GameInfo();
    static LocalGameOption& LocalOption();
    static EpisodeProgressContainer& EpisodeProgress();
    static SpecialEpisodeProgressContainer& SpecialEpisodeProgress();
    static AlteredDecorationItemSlotInfoContainer& AlteredDecorationItemSlotInfo();
    static std::string GetTVUID();
    // The current episode of the kind the player is in.
    static int32_t CurrentEpisodeCode();
    // After an unauthorised reply: a new empty player record, and its cache file deleted, so the
    // next start reads the shipped default.
    static void ResetUserInfo();

    // Lobby-wide values (kept on the instance; a new run starts with CAREER and false).
    static EPISODE_TYPE CurrentEnteredEpisodeType();
    static void SetCurrentEnteredEpisodeType(EPISODE_TYPE type);
    static bool IsFirstLobbyOnThisSession();
    static void SetIsFirstLobbyOnThisSession(bool first);

    void Awake() override;
    void Init();
    // Loads the six files in their load order and sets a ready bit for each.
    void InitAllData();
    bool IsReady() const { return isDataReady == static_cast<int32_t>(DataManagerReadyFlag::Ready); }
    void Ready(DataManagerReadyFlag flag) { isDataReady |= static_cast<int32_t>(flag); }
    void InitReady() { isDataReady = 0; }
    int32_t readyBits() const { return isDataReady; }

    // Writes the six files (user, level, game info, career, special, slot overrides), except in
    // the first and login scenes, where the containers may still be arriving.
    void SaveAllDataToFile();
    // The same, whatever the scene (the benchmark and tests).
    void WriteAllFiles();

    // Merges of the server's records; null keeps the cached container (the login or the request
    // failed).
    void SetUserDataFromServer(const UserInfoContainer* record);
    void SetGameDataFromServer(const GameInfoContainer* record);
    void SetEpisodeDataFromServer(const EpisodeProgressContainer* record);
    void SetSpecialEpisodeDataFromServer(const SpecialEpisodeProgressContainer* record);
    // Makes sure the text tables of the special episodes are loaded.
    void LoadSpecialEpisodeTextAssets(const SpecialEpisodeProgressContainer& container);
    // Not on the day the player last closed the offer, above level 23, never for a paying player.
    bool IsAbleToOpenStarterPack(int32_t today = LocalDay::Today()) const;

    // A league member's profile picture (the encoded image bytes), by social-network user id:
    // from "<persistent>/<uid>" when that file is longer than 100 bytes, else fetched from the
    // picture endpoint (setting "social.pictureUrl") and written there. An id that is not a plain
    // file name is only fetched, never read from or written to the folder. Nothing is called on a
    // failure.
    using ResponseImgDelegate = std::function<void(const std::vector<uint8_t>& image)>;
    void GetImage(const std::string& uid, ResponseImgDelegate callback);
    // The local file name of a social picture id: the id itself when it is only digits (at most
    // 32), else "pic_" and a 64-bit hash of it in hex; never a path of the id's own making.
    static std::string PictureFileName(const std::string& uid);

    // Hooks of the higher layers.
    // The lives catch-up (`LifeInfo.UpdateLifeInfo`), run before each save and on regaining focus.
    void SetLifeInfoUpdater(std::function<void(LifeInfo&)> updater) { _lifeInfoUpdater = std::move(updater); }
    // Sets the unlimited-life end of the kept lives record from the login reply's seconds.
    void SetUnlimitedLifeFromServer(std::function<void(LifeInfo&, int32_t seconds)> apply) {
        _unlimitedLifeFromServer = std::move(apply);
    }
    // The decoration choice's server message (the start-up installs the catalogue's operation).
    void SetSelectEpisodeSlotSender(SelectEpisodeSlotSender sender) {
        _selectEpisodeSlotSender = std::move(sender);
    }
    static const SelectEpisodeSlotSender& GetSelectEpisodeSlotSender();
    // Runs after every save (the daily push reminders are scheduled again).
    void SetAfterSave(std::function<void()> afterSave) { _afterSave = std::move(afterSave); }

    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Where a cache file lives, and its shipped copy.
    static std::filesystem::path CachePath(const std::string& fileName);
    static std::filesystem::path ShippedPath(const std::string& fileName);

private:
    static DataManager& Get();
    template <class T>
    void LoadDataFromCache(T& target, DataManagerReadyFlag bit);
    // Writes a container's file unless it already holds the container's text.
    void SaveContainer(VexaFramework::DataContainerBase& container);
    // The same for a large container that is rarely changed: when its stored fields equal the copy
    // taken at its last write and that file is untouched, not even its text is made.
    template <class T>
    void SaveContainer(T& container, std::optional<std::pair<std::filesystem::path, T>>& saved);
    void UpdateLifeInfo();

    UserInfoContainer userInfoContainer;
    GameLevelDataContainer gameLevelData;
    GameInfoContainer gameInfo;
    EpisodeProgressContainer episodeProgress;
    SpecialEpisodeProgressContainer specialEpisodeProgress;
    AlteredDecorationItemSlotInfoContainer alteredDecorationItemSlotInfo;
    int32_t isDataReady = 0;
    VexaFramework::TLog myLog{"DataManager", true};
    CacheFileWriter _cacheWriter;
    std::optional<std::pair<std::filesystem::path, GameLevelDataContainer>> _savedLevelData;
    std::optional<std::pair<std::filesystem::path, GameInfoContainer>> _savedGameInfo;

    EPISODE_TYPE _currentEnteredEpisodeType = EPISODE_TYPE::CAREER;
    bool _isFirstLobbyOnThisSession = false;

    std::function<void(LifeInfo&)> _lifeInfoUpdater;
    std::function<void(LifeInfo&, int32_t)> _unlimitedLifeFromServer;
    std::function<void()> _afterSave;
    SelectEpisodeSlotSender _selectEpisodeSlotSender;
    // Profile pictures already fetched in this run, by user id.
    std::map<std::string, std::vector<uint8_t>> userPictureDictionary;
};
