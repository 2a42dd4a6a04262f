#include "data/DataManager.h"

#include <algorithm>

#include <stdexcept>
#include <system_error>

#include "data/bundles/DownloadLanguageText.h"
#include "data/bundles/LocalizationText.h"
#include "data/defines/DefineValues.h"
#include "data/defines/EnumSceneNames.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/HttpClient.h"
#include "framework/services/Settings.h"

namespace fs = std::filesystem;

namespace {

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

DataManager& DataManager::Get() {
    DataManager* manager = Instance();
    if (manager == nullptr)
        throw std::logic_error("the data manager is used after the game began to quit");
    return *manager;
}

UserInfoContainer& DataManager::UserInfo() {
    return Get().userInfoContainer;
}

UserInfo& DataManager::MyInfo() {
    UserInfoContainer& user = Get().userInfoContainer;
    user.myInfo.statistic = &user.statisticInfo;
    return user.myInfo;
}

UserStatisticInfo& DataManager::StatisticInfo() {
    return Get().userInfoContainer.statisticInfo;
}

GameLevelDataContainer& DataManager::LevelData() {
    return Get().gameLevelData;
}

GameInfoContainer& DataManager::GameInfo() {
    return Get().gameInfo;
}

LocalGameOption& DataManager::LocalOption() {
    return Get().gameInfo.localOption;
}

EpisodeProgressContainer& DataManager::EpisodeProgress() {
    return Get().episodeProgress;
}

SpecialEpisodeProgressContainer& DataManager::SpecialEpisodeProgress() {
    return Get().specialEpisodeProgress;
}

AlteredDecorationItemSlotInfoContainer& DataManager::AlteredDecorationItemSlotInfo() {
    return Get().alteredDecorationItemSlotInfo;
}

std::string DataManager::GetTVUID() {
    DataManager* manager = Instance();
    return manager == nullptr ? std::string() : manager->userInfoContainer.GetTVUID();
}

int32_t DataManager::CurrentEpisodeCode() {
    DataManager& m = Get();
    return m._currentEnteredEpisodeType != EPISODE_TYPE::CAREER ? m.specialEpisodeProgress.currentEpisodeCode
                                                                : m.episodeProgress.currentEpisodeCode;
}

const SelectEpisodeSlotSender& DataManager::GetSelectEpisodeSlotSender() {
    return Get()._selectEpisodeSlotSender;
}

EPISODE_TYPE DataManager::CurrentEnteredEpisodeType() {
    return Get()._currentEnteredEpisodeType;
}

void DataManager::SetCurrentEnteredEpisodeType(EPISODE_TYPE type) {
    Get()._currentEnteredEpisodeType = type;
}

bool DataManager::IsFirstLobbyOnThisSession() {
    return Get()._isFirstLobbyOnThisSession;
}

void DataManager::SetIsFirstLobbyOnThisSession(bool first) {
    Get()._isFirstLobbyOnThisSession = first;
}

void DataManager::ResetUserInfo() {
    DataManager& m = Get();
    m.userInfoContainer = UserInfoContainer();
    std::error_code ec;
    fs::remove(CachePath(DefineValues::DEF_UserInfoCacheFileName), ec);
}

fs::path DataManager::CachePath(const std::string& fileName) {
    return engine::Assets::PersistentDataPath() / fileName;
}

fs::path DataManager::ShippedPath(const std::string& fileName) {
    return engine::Assets::ContentPath() / (DefineValues::DEF_CacheFolder + fileName);
}

void DataManager::Awake() {
    // The tagged logger of the manager; made here so that its enable flag applies from the start.
    myLog = VexaFramework::TLog("DataManager", true);
}

void DataManager::Init() {
    myLog = VexaFramework::TLog("DataManager", true);
}

template <class T>
void DataManager::LoadDataFromCache(T& target, DataManagerReadyFlag bit) {
    const std::string& name = target.FileName;
    const fs::path persistent = CachePath(name);
    const fs::path shipped = ShippedPath(name);

    // Reads one file into a fresh container; the reason when it cannot be used.
    auto tryRead = [](const fs::path& path, T& into) -> std::string {
        auto text = engine::Assets::ReadText(path);
        if (!text)
            return text.error();
        if (IsBlank(text.value()))
            return "the file is empty";
        T fresh;
        if (auto read = fresh.LoadFromJsonText(text.value()); !read)
            return read.error();
        into = std::move(fresh);
        return {};
    };

    T loaded;
    bool ok = false;
    std::error_code ec;
    if (fs::exists(persistent, ec)) {
        const std::string reason = tryRead(persistent, loaded);
        ok = reason.empty();
        if (!ok) {
            myLog.LogError("cache file " + persistent.string() + " cannot be used (" + reason +
                           "); reading the shipped copy");
            fs::path aside = persistent;
            aside += ".bad";
            fs::rename(persistent, aside, ec);
        }
    }
    if (!ok) {
        if (fs::exists(shipped, ec)) {
            const std::string reason = tryRead(shipped, loaded);
            ok = reason.empty();
            if (!ok)
                myLog.LogError("shipped cache file " + shipped.string() + " cannot be used (" + reason +
                               "); starting from a new record");
        } else {
            myLog.LogError("File not found : " + shipped.string() + "; starting from a new record");
        }
    }
    if (!ok)
        loaded = T();
    target = std::move(loaded);
    Ready(bit);
}

void DataManager::InitAllData() {
    userPictureDictionary.clear();
    LoadDataFromCache(gameLevelData, DataManagerReadyFlag::GameLevelData);
    LoadDataFromCache(userInfoContainer, DataManagerReadyFlag::UserInfo);
    userInfoContainer.statisticInfo.Init();
    LoadDataFromCache(gameInfo, DataManagerReadyFlag::GameInfo);
    LoadDataFromCache(episodeProgress, DataManagerReadyFlag::EpisodeProgress);
    LoadDataFromCache(specialEpisodeProgress, DataManagerReadyFlag::SpecialEpisodeProgress);
    LoadDataFromCache(alteredDecorationItemSlotInfo, DataManagerReadyFlag::AlteredDecorationSlotInfo);
    alteredDecorationItemSlotInfo.InitData();
}

void DataManager::UpdateLifeInfo() {
    if (_lifeInfoUpdater)
        _lifeInfoUpdater(userInfoContainer.lifeData);
}

void DataManager::SaveAllDataToFile() {
    if (engine::World* world = engine::World::CurrentOrNull()) {
        const auto scene = SceneFromName(world->activeSceneName());
        if (scene == EnumSceneNames::_0_Init || scene == EnumSceneNames::_1_Login)
            return;
    }
    WriteAllFiles();
}

void DataManager::WriteAllFiles() {
    UpdateLifeInfo();
    userInfoContainer.PrepareToSave();
    SaveContainer(userInfoContainer);
    SaveContainer(gameLevelData, _savedLevelData);
    SaveContainer(gameInfo, _savedGameInfo);
    SaveContainer(episodeProgress);
    SaveContainer(specialEpisodeProgress);
    SaveContainer(alteredDecorationItemSlotInfo);
    if (_afterSave)
        _afterSave();
}

void DataManager::SaveContainer(VexaFramework::DataContainerBase& container) {
    if (container.compression) {
        container.SaveDataToTextFile();
        return;
    }
    const fs::path path = container.FilePath();
    if (auto written = _cacheWriter.Write(path, container.ToJsonText()); !written)
        myLog.LogError("cannot write " + path.string() + ": " + written.error());
}

template <class T>
void DataManager::SaveContainer(T& container, std::optional<std::pair<fs::path, T>>& saved) {
    const fs::path path = container.FilePath();
    if (saved && saved->first == path && saved->second.SameStoredFields(container) &&
        _cacheWriter.StillOnDisk(path))
        return;
    saved.reset();
    SaveContainer(container);
    if (_cacheWriter.StillOnDisk(path))
        saved.emplace(path, container);
}

void DataManager::SetUserDataFromServer(const UserInfoContainer* record) {
    if (record == nullptr)
        return;
    const UserStatisticInfo statistic = userInfoContainer.statisticInfo;
    LifeInfo life = userInfoContainer.lifeData;
    userInfoContainer = *record;
    if (_unlimitedLifeFromServer)
        _unlimitedLifeFromServer(life, record->myInfo.GetUnlimitedLifeFromServer());
    userInfoContainer.lifeData = std::move(life);
    userInfoContainer.statisticInfo = statistic;
    userInfoContainer.myInfo.statistic = &userInfoContainer.statisticInfo;
    // The rent countdown runs to a moment from now on, not from the value at each lobby entry.
    userInfoContainer.SetRentIncomeRemainTime(record->rent_income_remain_time);
}

void DataManager::SetGameDataFromServer(const GameInfoContainer* record) {
    if (record == nullptr)
        return;
    const LocalGameOption local = gameInfo.localOption;
    gameInfo = *record;
    gameInfo.localOption = local;
}

void DataManager::SetEpisodeDataFromServer(const EpisodeProgressContainer* record) {
    if (record == nullptr) {
        myLog.LogError(
            "Failed to get EpisodeProgressContainer from the server, set with the cached file data");
        return;
    }
    // The room on screen stays; it takes the new record's choices.
    std::shared_ptr<EpisodeData> shown = episodeProgress.currentEpisodeData;
    episodeProgress = *record;
    episodeProgress.episodeType = EPISODE_TYPE::CAREER;
    episodeProgress.InitDateTime();
    if (shown) {
        episodeProgress.currentEpisodeData = shown;
        if (const EpisodeProgressInfo* info = episodeProgress.GetEpisodeInfo(shown->EpisodeCode()))
            shown->UpdateProgressData(info->selectedSlotItems);
    }
}

void DataManager::SetSpecialEpisodeDataFromServer(const SpecialEpisodeProgressContainer* record) {
    if (record == nullptr) {
        myLog.LogError(
            "Failed to get EpisodeProgressContainer from the server, set with the cached file data");
        return;
    }
    std::shared_ptr<EpisodeData> shown = specialEpisodeProgress.currentEpisodeData;
    specialEpisodeProgress = *record;
    if (shown) {
        specialEpisodeProgress.currentEpisodeData = shown;
        if (const EpisodeProgressInfo* info = specialEpisodeProgress.GetEpisodeInfo(shown->EpisodeCode()))
            shown->UpdateProgressData(info->selectedSlotItems);
    }
    if (specialEpisodeProgress.currentEpisodeCode == 0)
        specialEpisodeProgress.currentEpisodeCode = SpecialEpisodeProgressContainer::DefaultEpisodeCode;
    LoadSpecialEpisodeTextAssets(specialEpisodeProgress);
}

void DataManager::LoadSpecialEpisodeTextAssets(const SpecialEpisodeProgressContainer& container) {
    DownloadLanguageText* texts = DownloadLanguageText::Instance();
    if (texts == nullptr)
        return;
    for (const auto& record : container.episodeProgressInfo) {
        if (record.episodeCode < 1 || LocalizationText::IsCachedEpisodeScriptTextFile(record.episodeCode) ||
            !record.isOpened)
            texts->LoadTextData(record.episodeCode, nullptr);
        else
            texts->CheckAndUpdateEpisodeText(record.episodeCode, nullptr);
    }
}

bool DataManager::IsAbleToOpenStarterPack(int32_t today) const {
    return userInfoContainer.statisticInfo.starter_back_last_close_day != today &&
           userInfoContainer.myInfo.current_game_level > 23 && !userInfoContainer.myInfo.IsPaymentUser();
}

void DataManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        SaveAllDataToFile();
        return;
    }
    UpdateLifeInfo();
}

void DataManager::OnApplicationQuit() {
    SaveAllDataToFile();
    Singleton<DataManager>::OnApplicationQuit();
}

std::string DataManager::PictureFileName(const std::string& uid) {
    const bool digitsOnly = !uid.empty() && uid.size() <= 32 &&
                            std::all_of(uid.begin(), uid.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digitsOnly)
        return uid;
    // FNV-1a, 64 bits: the same name for the same id on every run.
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : uid) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "pic_";
    for (int shift = 60; shift >= 0; shift -= 4) name += kHex[(hash >> shift) & 0xF];
    return name;
}

void DataManager::GetImage(const std::string& uid, ResponseImgDelegate callback) {
    if (!callback || uid.empty())
        return;
    if (auto known = userPictureDictionary.find(uid); known != userPictureDictionary.end()) {
        callback(known->second);
        return;
    }
    // The id comes from other players' records: it never names a file itself. A decimal id keeps
    // its digits; anything else is stored under a hash of it.
    const fs::path local = engine::Assets::PersistentDataPath() / PictureFileName(uid);
    std::error_code ec;
    if (fs::is_regular_file(local, ec) && fs::file_size(local, ec) > 100) {
        if (auto bytes = engine::Assets::ReadBytes(local); bytes && !bytes.value().empty()) {
            userPictureDictionary[uid] = bytes.value();
            callback(bytes.value());
        }
        return;
    }
    const std::string base = VexaFramework::Settings::GetText("social.pictureUrl", "NESTWELL_PICTURE_URL")
                                 .value_or("https://pictures.nestwell.invalid");
    const std::string url =
        base + "/" + engine::HttpClient::UrlEncode(uid) + "/picture?type=square&width=128&height=128";
    auto http = engine::World::Current().GetService<engine::HttpClient>();
    engine::WeakRef<DataManager> self(this);
    http->Get(url, {.connectTimeout = 8, .timeout = 10},
              [self, uid, local, callback = std::move(callback)](const engine::HttpResponse& response) {
                  DataManager* me = self.Get();
                  if (me == nullptr || !response.ok())
                      return;
                  std::vector<uint8_t> bytes(response.body.begin(), response.body.end());
                  engine::Assets::WriteFileAtomic(local, bytes);
                  me->userPictureDictionary[uid] = bytes;
                  callback(bytes);
              });
}
