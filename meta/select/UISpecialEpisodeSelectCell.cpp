/*
 * Takes a special card from focus to entry. CurrentFocused stores the flag that OnClick tests
 * later, so a tap counts only on a card that has been told it is focused. OnClick then either
 * raises the confirmed click or switches the download look on and requests the bundle;
 * OnCompleteDownload switches that look off when the bundle has arrived. The record is looked up
 * afresh in each step, and a missing one means no new text, no enter button and no entry.
 */
#include "meta/select/UISpecialEpisodeSelectCell.h"

#include <cmath>

#include "data/bundles/EpisodeAssetManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/TextFormat.h"
#include "engine/ui/Text.h"
#include "framework/codes/Codes.h"
#include "framework/services/TLog.h"
#include "framework/util/GlobalFunctions.h"
#include "meta/coverflow/CellClickParam.h"
#include "meta/coverflow/EpisodeSelectCardLayout.h"

using AssetBundleManager::EpisodeAssetManager;
using VexaFramework::GlobalFunctions;

namespace {
VexaFramework::TLog CellLog() {
    return VexaFramework::TLog("UISpecialEpisodeSelectCell", true);
}
}  // namespace

void UISpecialEpisodeSelectCell::RegisterTemplate() {
    if (engine::World::HasTemplate(Template))
        return;
    engine::World::RegisterTemplate(Template, [](engine::GameObject& root) {
        EpisodeSelectCardParts parts = BuildEpisodeSelectCard(root, false);
        root.AddComponent<UISpecialEpisodeSelectCell>()->TakeParts(parts);
    });
}

void UISpecialEpisodeSelectCell::SetEpisodeText() {
    const EpisodeProgressInfo* record = Record();
    if (!record)
        return;
    if (engine::Text* t = textTitle.Get())
        t->set_text(TitleText(*record));
    if (engine::Text* t = textDesc.Get())
        t->set_text(DescText(*record));
}

void UISpecialEpisodeSelectCell::CurrentFocused(bool focused) {
    AmIFocused = focused;
    const EpisodeProgressInfo* record = Record();
    ShowEnterButton(focused && record && record->isOpened);
}

void UISpecialEpisodeSelectCell::OnClick() {
    const EpisodeProgressInfo* record = Record();
    // The carousel must have come to rest on this card: an offset of 0.005 passes, while 0.3, a
    // card still sliding, is ignored. The focus flag alone would not ensure that.
    if (!OnClickEvent || !AmIFocused || std::fabs(FlowIndexOffset) > 0.01f || !record)
        return;
    if (!record->isOpened)
        return;
    // Special codes carry no career offset: the number is the code without its last digit.
    const VexaFramework::EpisodeCode episode(record->episodeCode);
    const CellClickParam param{true, episode.SpecialNo(), episode.SubNo()};
    CellLog().Log(engine::TextFormat::Format("포커싱된 상태에서 선택 완료됨. : {0}, {1}, {2}",
                                             record->episodeCode, FlowIndexOffset, Snap ? "True" : "False"));
    if (EpisodeAssetManager::IsDownloadedEpisode(param.episodeID, param.episodeSubID, true)) {
        CellLog().Log("click : " + std::to_string(Index));
        RaiseConfirmedClick(param);
        return;
    }
    // The download look goes on before the offline test because both outcomes need it. Offline,
    // the method returns with it showing and requests nothing.
    SetUIForAssetBundleDownload(true);
    if (GlobalFunctions::IsOffline())
        return;
    const std::string bundle =
        EpisodeAssetManager::GetSpecialEpisodeAssetFileName(param.episodeID, param.episodeSubID);
    // No click is raised on this path, so the arrival of the bundle does not enter the episode by
    // itself.
    RequestEpisodeBundle(bundle, record->episodeCode);
    CellLog().Log("UISpecialEpisodeSelectCell::" + bundle + "Episode Asset Bundle Download Start");
}

void UISpecialEpisodeSelectCell::OnCompleteDownload(bool arrived) {
    if (arrived)
        SetUIForAssetBundleDownload(false);
}
