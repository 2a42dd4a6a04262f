#pragma once
// Run-time values and names shared across the game: the client version, cache file names, life
// limits and prices, preference keys and the names of sound cues. The few values that change
// while the game runs (the client version, the lives cap, the canvas scale, the content server's
// address) belong to the world, set by start-up and by the season pass; everything else is
// constant.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/defines/EpisodeType.h"

namespace engine {
class World;
}

// The values of DefineValues that change while the game runs, one set per world.
struct DefineRuntimeValues {
    explicit DefineRuntimeValues(engine::World&) {}
    int32_t Version = 0;
    std::string VersionText;
    int32_t MAX_LIFE = 5;
    float CanvasScaleFactor = 1.0f;
    std::string s3UrlOverride;
};

class DefineValues {
public:
    // The client version sent in every request envelope; set at start-up from the application's
    // version text (`ClientVersionFromText`).
    static int32_t& Version() { return Runtime().Version; }
    // Every character that is not a decimal digit is removed and the rest read as a decimal
    // integer: "1.2.7" gives 127, "2.10.0" gives 2100. A text without digits gives 0.
    static int32_t ClientVersionFromText(std::string_view versionText);
    // The application's version text as start-up read it ("1.2.7"); comparisons use it, since the
    // digits-only number puts 2.10.0 (2100) above 3.0.0 (300).
    static std::string& VersionText() { return Runtime().VersionText; }
    // Sets VersionText and Version together.
    static void SetApplicationVersion(std::string_view versionText);
    // Compares two dotted version texts part by part as whole numbers ("2.10.0" < "3.0.0",
    // "1.2" == "1.2.0"); parts of any length, without overflow. Characters other than digits and
    // dots are ignored. Answers -1, 0 or 1.
    static int CompareVersionTexts(std::string_view a, std::string_view b);
    // Whether this client is older than the version the server answered, kept as the wire carries
    // it: a dotted text is compared part by part with VersionText; a plain number (no dot) is
    // compared with Version, the number the client itself sends in the same digits-only form.
    static bool IsClientOlderThan(std::string_view answeredVersion);

    // The device's unique identifier, asked of the device once and kept.
    static const std::string& DeviceUniqueID();

    inline static const std::string DeviceType = "android";
    inline static const std::string DeviceTypeForS3 = "android";

    // Cache files (plain JSON text; none is compressed).
    inline static const std::string DEF_CacheFolder = "Plumvane/";
    inline static const std::string DEF_UserInfoCacheFileName = "cacheUserInfo.dat";
    inline static const std::string DEF_LevelDataCacheFileName = "cacheLevelData.dat";
    inline static const std::string DEF_GameInfoCacheFileName = "cacheGameInfo.dat";
    inline static const std::string DEF_EpisodeProgressCacheFileName = "cacheEpisodeProgress.dat";
    inline static const std::string DEF_SpecialEpisodeProgressCacheFileName =
        "cacheSpecialEpisodeProgress.dat";
    inline static const std::string DEF_AlteredDecorationSlotCacheFileName =
        "cacheAlteredDecorationSlotInfo.dat";
    static constexpr bool UserInfoCompression = false;
    static constexpr bool LevelDataCompression = false;
    static constexpr bool GameInfoCompression = false;
    static constexpr bool EpisodeProgressCompression = false;

    // Lives and prices. The season pass raises MAX_LIFE to VIP_MAX_LIFE for a VIP holder until the
    // season's end (kept in the lives record, see LifeRecord::ApplyCap), then it is BASE_MAX_LIFE.
    static int32_t& MAX_LIFE() { return Runtime().MAX_LIFE; }
    static constexpr int32_t BASE_MAX_LIFE = 5;
    static constexpr int32_t VIP_MAX_LIFE = 8;
    static constexpr int32_t MAX_LIFE_PRICE = 50;
    static constexpr int32_t LIFE_GENERATION_TIME = 1800;
    static constexpr int32_t BOOSTER_UNLOCK_LEVEL = 30;
    static constexpr int32_t ADD_COIN_LEVEL_SUCCESS_JEWEL_PRICE = 30;
    static constexpr int32_t SlotItemShowingNum = 3;
    static constexpr int32_t TutorialSortingOrderPlus = 50;
    // The screen canvas's horizontal scale, set by the login scene; effects divide or multiply
    // positions by it.
    static float& CanvasScaleFactor() { return Runtime().CanvasScaleFactor; }

    // Preference and timer keys.
    inline static const std::string RentalFeePopupTutorial = "RentalFeePopupTutorial";
    inline static const std::string BonusLifeKey = "BonusLifeKey";
    inline static const std::string SPECIAL_OFFER_TIMER = "special_offer_timer";

    // The two sound categories of the audio manager.
    // Base address of the content server (episode images, text tables, bundles); it ends in
    // "Plumvane_A/". The setting "contentServer.url" (env NESTWELL_CONTENT_SERVER) gives the host;
    // the game sets it to the embedded server's address when it runs one.
    static std::string S3URL();
    static void SetS3URL(std::string baseUrl);

    // Server paths that depend on the episode kind.
    static std::string GetEpisodeMoveURI(EPISODE_TYPE type);
    static std::string GetEpisodeSaveURI(EPISODE_TYPE type);
    static std::string GetEpisodeClearURI(EPISODE_TYPE type);
    static std::string GetEpisodePrologueURI(EPISODE_TYPE) { return "/logs/set_prologue"; }

    inline static const std::string BGM = "BGM";
    inline static const std::string SFX = "SFX";

    // Music.
    inline static const std::string BGM_Title = "BGM_Title";
    inline static const std::string BGM_Login = "BGM_Login";
    inline static const std::string BGM_Ingame = "BGM_Ingame";
    inline static const std::string BGM_PopUp_Level_Start = "zk_in_start_popup_jingle";
    inline static const std::string BGM_PopUp_Level_Fail = "zk_in_popup_fail_jingle";
    inline static const std::string BGM_PopUp_Level_Clear = "zk_in_popup_clear_jingle";
    inline static const std::string BGM_OutOfMove = "zk_in_out_of_move_jingle";

    // Common screens.
    inline static const std::string SFX_PopupOpen = "zk_sfx_ui_common_popup_open";
    inline static const std::string SFX_PopupClose = "zk_sfx_ui_common_popup_close";
    inline static const std::string SFX_Click = "zk_sfx_ui_common_click";
    inline static const std::string SFX_Cutscene_In = "zk_sfx_ui_common_tutorial_in";
    inline static const std::string SFX_Cutscene_Out = "zk_sfx_ui_common_tutorial_out";

    // Decoration.
    inline static const std::string SFX_Slot_Drop = "zk_sfx_ui_deco_slot_drop_install";
    inline static const std::string SFX_Slot_NotEnoughCoin = "zk_sfx_ui_deco_not_enough_coin";
    inline static const std::string SFX_Slot_Click = "zk_sfx_ui_deco_choose_click";

    // Board.
    inline static const std::string SFX_SWAP = "zk_sfx_in_block_switch";
    inline static const std::string SFX_SWAP_MISS = "zk_sfx_in_block_mismatch";
    inline static const std::string SFX_BLOCK_DROP = "zk_sfx_in_block_drop";
    inline static const std::string SFX_MATCH = "zk_sfx_in_block_match";
    inline static const std::string SFX_SHUFFLE = "zk_sfx_in_shuffle";
    inline static const std::string SFX_SPECIAL_BLOCK_CREATION = "zk_sfx_in_block_common_creation";
    inline static const std::string SFX_SPECIAL_BLOCK_RECREATION = "zk_sfx_in_blcok_common_recreation";

    // Special pieces.
    inline static const std::string SFX_BOOMERANG = "zk_sfx_in_boomerang_shoot";
    inline static const std::string SFX_BOOMERANG_ROCKET = "zk_sfx_in_boomerang_rocket_shoot";
    inline static const std::string SFX_BOOMERANGX2 = "zk_sfx_in_boomerang_doble_shoot";
    inline static const std::string SFX_ROCKET = "zk_sfx_in_rocket_shoot";
    inline static const std::string SFX_ROCKETX2 = "zk_sfx_in_rocket_double_shoot";
    inline static const std::string SFX_ROCKET_TNT = "zk_sfx_in_rocket_tnt_shoot";
    inline static const std::string SFX_TNT = "zk_sfx_in_tnt_shoot";
    inline static const std::string SFX_TNT_SECOND = "zk_sfx_in_tnt_shoot_2";
    inline static const std::string SFX_TNTX2 = "zk_sfx_in_tnt_double_shoot";
    inline static const std::string SFX_TNT_BOOMERANG = "zk_sfx_in_tnt_boomerang_shoot";
    inline static const std::string SFX_WILD_LOOP = "zk_sfx_in_wild_loop";
    inline static const std::string SFX_WILD = "zk_sfx_in_wild_shoot";
    inline static const std::string SFX_WILDX2 = "zk_sfx_in_wild_double_shoot";
    inline static const std::string SFX_WILD_WILD_MERGE = "zk_sfx_in_wild_double_shoot";
    inline static const std::string SFX_WILD_SPECIAL_MERGE = "zk_sfx_in_wild_block_merge";
    inline static const std::string SFX_BOOMERANG_ATTACHED = "zk_sfx_in_boomerang_recreation";
    inline static const std::string SFX_ROCKET_ATTACHED = "zk_sfx_in_rocket_recreation";
    inline static const std::string SFX_TNT_ATTACHED = "zk_sfx_in_tnt_recreation";
    inline static const std::string SFX_WILD_ATTACHED = "zk_sfx_in_wild_recreation";

    // Obstacles.
    inline static const std::string SFX_COLLECT_FLAMINGO = "zk_sfx_ob_bring_duck";
    inline static const std::string SFX_WOOD = "zk_sfx_ob_wood_block";
    inline static const std::string SFX_ROPE = "zk_sfx_ob_rope";
    inline static const std::string SFX_ROPE_4 = "zk_sfx_ob_rope_1";
    inline static const std::string SFX_ROPE_3_1 = "zk_sfx_ob_rope_2";
    inline static const std::string SFX_SPASH_TILE = "zk_sfx_ob_floor_tile";
    inline static const std::string SFX_BUBBLE = "zk_sfx_ob_bubble";
    inline static const std::string SFX_POPCORN = "zk_sfx_ob_popcorn";
    inline static const std::string SFX_POPCORN_ENDING = "zk_sfx_ob_popcorn_ending";
    inline static const std::string SFX_TOASTER = "zk_sfx_ob_toaster";
    inline static const std::string SFX_ACRYLIC_2 = "zk_sfx_ob_acryl_crack";
    inline static const std::string SFX_ACRYLIC_1 = "zk_sfx_ob_acryl_remove";
    inline static const std::string SFX_PUDDING_6_2 = "zk_sfx_ob_pudding";
    inline static const std::string SFX_PUDDING_CHERRY = "zk_sfx_ob_pudding_2";
    inline static const std::string SFX_ICE = "zk_sfx_ob_ice_tile";
    inline static const std::string SFX_BRICK_5_2 = "zk_sfx_ob_brick_wall";
    inline static const std::string SFX_BRICK_1 = "zk_sfx_ob_brick_wall_2";
    inline static const std::string SFX_CUSHION = "zk_sfx_ob_cushion";
    inline static const std::string SFX_COLLECT_SOFA = "zk_sfx_object_collect";

    // Goals and items.
    inline static const std::string SFX_UI_GET_GOAL = "zk_sfx_ui_in_get_goal";
    inline static const std::string SFX_UI_GET_GOAL_COMPLETE = "zk_sfx_ui_in_goal_complete";
    inline static const std::string SFX_UI_ADD_MOVE_EFFECT = "zk_sfx_ui_in_moves_add";
    inline static const std::string SFX_ITEM_TNT = "zk_sfx_in_item_tnt";
    inline static const std::string SFX_ITEM_VACCUM = "zk_sfx_in_item_vacuum";
    inline static const std::string SFX_ITEM_DRILL = "zk_sfx_in_item_drill";
    inline static const std::string SFX_ITEM_HAMMER = "zk_sfx_in_item_hammer";

    // Finale and coins.
    inline static const std::string SFX_FINALE = "zk_sfx_ui_in_finale";
    inline static const std::string SFX_FINALE_MOVE_COUNT = "zk_sfx_ui_in_moves_count";
    inline static const std::string SFX_FINALE_GET_COIN = "zk_sfx_ui_in_moves_get_coin";
    inline static const std::string SFX_COIN_COLLECT = "zk_sfx_ui_coin_collect";

    // Piggy bank.
    inline static const std::string SFX_PIGGY_FULL = "zk_sfx_piggy_full";
    inline static const std::string SFX_LOBBY_PIGGY_ICON_GET = "zk_sfx_piggy_icon_jewel_get";
    inline static const std::string SFX_PIGGY_JEWEL_IN = "zk_sfx_piggy_jewel_in";
    inline static const std::string SFX_PIGGY_JEWEL_REJECT = "zk_sfx_piggy_jewel_reject";

    // Party time.
    inline static const std::string SFX_party_time_get = "zk_sfx_party_time_get_item";
    inline static const std::string sfx_party_time_loss = "zk_sfx_party_time_get_lose";
    inline static const std::string sfx_party_time_box_open = "zk_sfx_in_item_get";

    // Rewards.
    inline static const std::string SFX_REWARD_STAR_1 = "sfx_reward_firework_1";
    inline static const std::string SFX_REWARD_STAR_2 = "sfx_reward_firework_2";
    inline static const std::string SFX_REWARD_STAR_3 = "sfx_reward_firework_3";
    inline static const std::string SFX_REWARD_STAR_4 = "sfx_reward_firework_4";
    inline static const std::string SFX_MEDAL_ABSORB = "sfx_reward_medal_absorb";
    inline static const std::string SFX_REWARD_BOX_APEAR = "sfx_reward_box_appear";
    inline static const std::string SFX_REWARD_BOX_IDLE = "sfx_reward_box_idle";
    inline static const std::string SFX_REWARD_BOX_OPEN = "sfx_reward_box_open";

    // Lucky spin.
    inline static const std::string SFX_SPIN_WHEEL_END = "SR_Lobby_wheel_end";
    inline static const std::string SFX_SPIN_LOOP = "SR_Lobby_wheel_loop";

private:
    static DefineRuntimeValues& Runtime();
};
