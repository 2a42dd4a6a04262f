/*
 * Shows the result of a finished league and passes its reward on. Setup does the main work in one
 * pass over the result's members: it fills the top three rows and the player's own row, and notes
 * the player's tier move and rank. The move goes into the "leagueFX" preference, which the ranking
 * popup later reads for its tier animation. The reward has two ways out: OnPopupClosed hands it to
 * the reward box popup, and OnDestroy grants it directly if that hand-over never happened.
 */
#include "economy/league/views/PopupLeagueReward.h"

#include "data/bundles/LocalizationText.h"
#include "economy/league/LeagueInfo.h"
#include "economy/league/popups/LeaguePopups.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "framework/popups/CommonPopups.h"
#include "framework/popups/PopupLayout.h"

using VexaFramework::Network::LeagueRewardData;
using namespace VexaFramework::Popup;

namespace {

const engine::Color kInk{0.20f, 0.16f, 0.14f, 1};

LeagueRewardRank* MakeRow(engine::GameObject& parent, const std::string& name, float y) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* row = LeagueMemberRow::Build<LeagueRewardRank>(*go);
    engine::RectTransform::Get(go)->set_anchoredPosition({0, y});
    return row;
}

}  // namespace

PopupLeagueReward* PopupLeagueReward::Build(engine::GameObject& root,
                                            std::shared_ptr<LeagueViewContext> context) {
    PopupFrame frame =
        BuildPopupFrame(root, {.title = "", .message = "", .buttons = {}, .panelSize = {1200, 820}});
    auto* popup = root.AddComponent<PopupLeagueReward>();
    popup->_context = context ? std::move(context) : std::make_shared<LeagueViewContext>();
    popup->startPos = {0, BelowScreenY(), 0};
    engine::GameObject& panel = *frame.panel;
    LeagueMemberRow::FitPanel(panel, 820);
    popup->titleText = frame.title;
    // The three rows stand 110 apart, at y 230, 120 and 10.
    for (int32_t i = 0; i < 3; ++i)
        popup->leagueMembers[i] =
            MakeRow(panel, "Member" + std::to_string(i + 1), 230.f - 110.f * static_cast<float>(i));
    popup->yourText = BuildText(panel, "YourRank", "", {0, -90}, {600, 50}, 30, kInk);
    popup->leagueMemberMe = MakeRow(panel, "MemberMe", -170);
    engine::Button* ok = BuildLabelButton(panel, "OkButton", "", {0, -320}, {320, 100},
                                          {0.38f, 0.75f, 0.36f, 1}, "ui_box_label");
    popup->buttonText = ok->gameObject()->GetComponentInChildren<engine::Text>();
    ok->onClick.AddListener(popup, [popup] { popup->CloseReward(); });
    engine::Button* info = BuildLabelButton(panel, "InfoButton", "?", {520, 340}, {80, 80},
                                            {0.4f, 0.7f, 0.95f, 1}, "ui_box_label");
    info->onClick.AddListener(popup, [popup] { popup->ClickLeagueInfoButton(); });
    for (engine::Button* b : {ok, info}) popup->buttons.emplace_back(b);
    popup->HelpObject = PopupLeagueHelp::Build(panel);
    popup->HelpObject->CloseHelp();
    return popup;
}

void PopupLeagueReward::RegisterTemplate() {
    if (!engine::World::HasTemplate(NAME))
        engine::World::RegisterTemplate(
            NAME, [](engine::GameObject& root) { Build(root, LeagueViewContext::Game()); });
}

void PopupLeagueReward::PopupCreated() {
    DefaultPopup::PopupCreated();
    Setup();
}

// Hides the member rows first and shows only those that get data, so a room of two leaves the
// third row hidden. Without a result the texts are still set and a move and rank of 0 are still
// stored and reported.
void PopupLeagueReward::Setup() {
    for (auto& row : leagueMembers) row->gameObject()->SetActive(false);
    leagueMemberMe->gameObject()->SetActive(false);
    yourText->gameObject()->SetActive(false);
    LeagueInfo* league = _context->league ? _context->league() : nullptr;
    if (league)
        league->myLank = 0;
    // Points into the league's own data without a copy, so it holds only as long as that data is
    // not replaced.
    const LeagueRewardData* result =
        league && league->leagueRewardData ? &*league->leagueRewardData : nullptr;
    // The summary is made from the player's own bundle, or from null when there is none. Its
    // isReward later decides which popup follows.
    const LeagueViewRules::RewardSummary summary =
        LeagueViewRules::SummarizeReward(result && result->myRewardInfo ? &*result->myRewardInfo : nullptr);
    isReward = summary.isReward;
    rewardStr = summary.text;

    int32_t move = 0;
    _rank = 0;
    if (result) {
        const std::string me = _context->playerId ? _context->playerId() : "";
        bool found = false;
        for (size_t i = 0; i < result->rankInfo.size(); ++i) {
            const auto& member = result->rankInfo[i];
            // Bundles match members by index and there may be fewer of them: with 10 bundles, the
            // member at index 10 gets null.
            const auto* bundle = i < result->rewardInfo.size() ? &result->rewardInfo[i] : nullptr;
            const int32_t index = static_cast<int32_t>(i);
            if (i < 3) {
                leagueMembers[i]->gameObject()->SetActive(true);
                leagueMembers[i]->onUpdateItem(member, bundle, index, *_context);
            }
            // Only the first match counts, as in FindPlayerIndex. A player among the top three
            // appears twice, in that row and in the separate one.
            if (!found && LeagueViewRules::IsPlayer(member.tv_uid, me)) {
                found = true;
                leagueMemberMe->gameObject()->SetActive(true);
                yourText->gameObject()->SetActive(true);
                leagueMemberMe->onUpdateItem(member, bundle, index, *_context);
                move = member.league_result;
                if (league)
                    league->myLeagueType = member.league_type;
                _rank = index + 1;
            }
        }
    }
    // Written even when the move is 0, so that the value of an earlier league does not linger.
    engine::Preferences::Shared().SetInt("leagueFX", move);
    if (_context->reportReward)
        _context->reportReward(move, _rank, rewardStr);
    if (league)
        league->LeagueIconClickSet();
    titleText->set_text(LocalizationText::GetText("League_Result_Title"));
    buttonText->set_text(LocalizationText::GetText("Ingame_finale_OK"));
    yourText->set_text(LocalizationText::GetText("League_YourRank"));
    HelpObject->SetText();
    HelpObject->CloseHelp();
}

void PopupLeagueReward::ClickLeagueInfoButton() {
    HelpObject->OpenHelp();
}

// _handedOn records that the popup closed in the regular way, which keeps OnDestroy from granting
// the same reward again.
void PopupLeagueReward::OnPopupClosed() {
    DefaultPopup::OnPopupClosed();
    _handedOn = true;
    if (_context->showPopup)
        _context->showPopup(isReward ? "PopUpLeagueRewardFX" : "PopUpLeagueTier");
}

// Covers a popup destroyed without being closed, for example together with its scene: a reward not
// yet handed on is granted here, without the reward box.
void PopupLeagueReward::OnDestroy() {
    if (!_handedOn && isReward && _context->grantReward)
        _context->grantReward();
    DefaultPopup::OnDestroy();
}
