#pragma once
// One member's row in the league's views: rank (a medal for ranks 1 to 3, the number from 4 on),
// picture and frame, name, the tier the member reaches with its move and the up or down mark,
// points, the reward box, and the box's contents panel that a tap on the box shows for 2 s. The
// ranking rows (`LeagueRankingItem`) and the result rows (`LeagueRewardRank`) are such rows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "economy/league/views/LeagueViewContext.h"
#include "economy/league/views/LeagueViewRules.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/util/PartRef.h"

class LeagueMemberRow : public engine::Component {
public:
    static constexpr float kWidth = 1000;
    static constexpr float kHeight = 100;
    static constexpr float kContentsShownSeconds = 2;

    // Builds the row's parts on `row` (a UI object) and answers the component of type Row.
    template <class Row>
    static Row* Build(engine::GameObject& row) {
        Row* made = row.AddComponent<Row>();
        made->BuildParts();
        return made;
    }

    // The sprite names of the row's pictures.
    static std::string RankSprite(int32_t index) { return "league_rank_" + std::to_string(index + 1); }
    static std::string TierSprite(int32_t tier) { return "league_tier_" + std::to_string(tier + 1); }
    static std::string BoxSprite(int32_t rewardType) { return "league_box_" + std::to_string(rewardType); }
    static std::string FrameSprite(bool vip) { return vip ? "profile_frame_vip" : "profile_frame"; }

    // Places a popup's panel of `panelHeight` layout units below the top bar and shrinks it on
    // screens wider than 16:9, where the layout is less than 1080 units high.
    static void FitPanel(engine::GameObject& panel, float panelHeight);

    // Rank of ranking index `index`: medal index for 0 to 2, else the number index + 1.
    void ShowRank(int32_t index);
    // Everything the member's record says; `isPlayer` tints the background and picks the frame.
    template <class Member>
    void ShowMember(const Member& member, int32_t result, bool isPlayer, const LeagueViewContext* context) {
        ShowIdentity(member.tv_uid, member.fb_uid, member.fb_name, member.user_name, member.user_pic,
                     isPlayer, context);
        ShowMove(member.league_type, result);
        leaguePointText->set_text(std::to_string(member.league_point));
    }
    // The reward box of a bundle, none hides it.
    void ShowRewardBox(const VexaFramework::Network::LeagueRewardInfo* bundle);
    // Shows the contents panel of the row's bundle for 2 s; nothing while it shows or without one.
    void OnClickItemReward();
    // A downloaded social picture arrived.
    void SetPhoto(const std::vector<uint8_t>& picture);
    // Hides or shows the row's look while its object stays where it is (the rank move hides the
    // row it is about to land on).
    void SetVisible(bool visible);
    bool visible() const { return _visible; }

    VexaFramework::PartRef<engine::Image> background;
    VexaFramework::PartRef<engine::Text> RankText;
    VexaFramework::PartRef<engine::Image> RankeImage;
    VexaFramework::PartRef<engine::Text> userName;
    VexaFramework::PartRef<engine::Image> rewardImage;
    VexaFramework::PartRef<engine::Image> leagueTierImage;
    VexaFramework::PartRef<engine::GameObject> upObject;
    VexaFramework::PartRef<engine::GameObject> downObject;
    VexaFramework::PartRef<engine::Text> leaguePointText;
    VexaFramework::PartRef<engine::GameObject> itemsObject;
    std::array<VexaFramework::PartRef<engine::Image>, LeagueViewRules::kRewardPlaces> itemImage;
    std::array<VexaFramework::PartRef<engine::Text>, LeagueViewRules::kRewardPlaces> itemText;
    VexaFramework::PartRef<engine::Image> profileImageFB;
    VexaFramework::PartRef<engine::Image> profileImage;
    VexaFramework::PartRef<engine::Image> profileFrameImage;
    VexaFramework::PartRef<engine::Button> rewardButton;

    int32_t _tvuid = 0;
    // The bundle the row's box holds.
    std::optional<VexaFramework::Network::LeagueRewardInfo> _rewardInfo;

protected:
    void BuildParts();

private:
    void ShowIdentity(int32_t tvUid, const std::string& fbUid, const std::string& fbName,
                      const std::string& userNameText, int32_t userPic, bool isPlayer,
                      const LeagueViewContext* context);
    void ShowMove(int32_t leagueType, int32_t result);
    engine::Routine CloseItemReward();

    bool _visible = true;
    // The social id whose picture the row waits for, so that a late picture of a member the row
    // no longer shows is dropped.
    std::string _pictureFor;
};
