#pragma once
// The success popup of a won level: an object of the board scene (not on the popup stack) that
// the result check shows. The clear coins count up; then the buttons come: OK ends the level,
// and once per level the coins can be raised by a watched video (the game data's advertisement
// multiplier) or doubled for 30 jewels. A tap skips the count.
//
// The extra is worked out once: the raised figure is shown, the difference is reported with the
// extra-coins message and granted. When the server answers, its figure is the one shown and
// granted; when the message could not be delivered, the popup's own; on a refusal nothing.
//
//   PopUpLevelSuccess* popup = PopUpLevelSuccess::Create(sceneRoot);
//   popup->Show(); popup->SetCoin(coins, record, specials);
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/records/LevelData.h"
#include "engine/core/Disposable.h"
#include "engine/core/Object.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/events/Signal.h"
#include "framework/popups/DefaultPopup.h"
#include "level/flow/RunServices.h"
#include "level/popups/IAutoAnswerPopup.h"

class NumberAutoCountEffect;
class PiggyBankJewelObtainEffect;
class UIIngameTopController;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class PopUpLevelSuccess : public DefaultPopup, public IAutoAnswerPopup {
public:
    static constexpr int32_t JEWEL_PRICE = 30;
    static constexpr float COUNT_DURATION = 2.5f;
    static constexpr float EXTRA_COUNT_DURATION = 0.5f;
    // The jumping coins: each grows to 1.2 in 0.5 s while it jumps to the coin icon, the next
    // one a little later; the moves' coins start 0.8 s after the goals' ones.
    static constexpr int32_t COINS_PER_GROUP = 5;
    static constexpr float COIN_JUMP_TIME = 0.5f;
    static constexpr float COIN_JUMP_GAP = 0.12f;
    static constexpr float COIN_JUMP_POWER = 160;
    static constexpr float MOVE_COINS_DELAY = 0.8f;
    static constexpr float GOAL_COIN_SPREAD = 90;  // units between the goals' coins
    static constexpr float MOVE_COIN_SPREAD = 30;
    static inline const char* const COIN_SOUND = "zk_sfx_ui_in_moves_get_coin";

    // Made hidden under `parent`, on a canvas of its own above the board.
    static PopUpLevelSuccess* Create(engine::GameObject* parent);

    engine::WeakRef<engine::Text> txtObtainCoin;
    engine::WeakRef<NumberAutoCountEffect> autoCoinCountEffect;
    engine::WeakRef<engine::GameObject> coinIcon;
    engine::WeakRef<engine::GameObject> blocker;
    engine::WeakRef<engine::Text> txtGreat;
    engine::WeakRef<engine::GameObject> buttonPanel;
    engine::WeakRef<engine::Button> goADButton;
    engine::WeakRef<engine::GameObject> goDisabledADButton;
    engine::WeakRef<engine::GameObject> ADButtonPanel;
    engine::WeakRef<engine::Button> BtnAddCoinByJewel;
    engine::WeakRef<engine::Text> txtJewelAddCoin;
    engine::WeakRef<engine::Button> btnOK;
    engine::WeakRef<engine::Button> TabToSkipObject;
    // The coins that jump to the coin icon from the goal area and from the moves counter.
    engine::WeakRef<engine::GameObject> CoinEffectContainerOnGoal;
    engine::WeakRef<engine::GameObject> CoinEffectContainerOnMove;
    // The top bar, which counts the moves left down while their coins jump (set by the result
    // check's scene).
    engine::WeakRef<UIIngameTopController> uiIngameLeftPanel;
    // The run's services it calls (ad limits, the piggy bank, the store, the blocker, the level
    // store).
    RunServicesRef services;

    // The piggy bank's part: the jewels going into the pig (A: not full, B: full), the pig and its
    // count.
    engine::WeakRef<PiggyBankJewelObtainEffect> piggyJewelCollectEffectA, piggyJewelCollectEffectB;
    engine::WeakRef<engine::GameObject> pigContainer, pigEffect;
    engine::WeakRef<engine::Text> txtPiggyJewel;
    engine::WeakRef<NumberAutoCountEffect> piggyCountEffect;
    // The pig's animation trigger of the last piggy sequence ("" before one).
    std::string pigTrigger;
    static constexpr float PIGGY_COUNT_DURATION = 2.f;
    static constexpr float PIGGY_FULL_SOUND_DELAY = 1.8f;
    static constexpr float PIGGY_TO_COINS_DELAY = 1.f;
    // The pig's trigger for saved `s`, per clear `e` and capacity `f`.
    static const char* PigTrigger(int32_t s, int32_t e, int32_t f);

    int32_t nEarnedCoin = 0;
    int32_t nEarnOriginCoin = 0;
    engine::ReactiveProperty<bool> AlreadyGotPlusCoin{false};
    bool IsSkip = false;
    bool WasPlayedFinaleEffect = false;

    // Activates the popup (its first-frame set-up included).
    void Show();
    void SetCoin(int32_t coins, const LevelData& level,
                 const std::optional<std::array<int32_t, 4>>& specials);
    void Skip();
    void OnShowADFor2XCoin();
    void AddCoinByJewel();
    void PlayCloseAnimation();
    // Ends the popup and the level (no extra).
    void Close() override;

    bool IsAnswerable() const override;
    // Declining: OK. Accepting: the video first (when offered), then OK.
    void Answer(bool acceptOffers) override;
    bool EndsLevel() const override { return !_acceptPending; }
    // Set once the level has been left through OK or an extra's report.
    bool Finished() const { return _finished; }

    void OnDisable() override;

private:
    void Build();
    void StartCoinSequence();
    void StartPiggySequence();
    void HidePiggy();
    // Hides the group's coins and puts them back where they start.
    void ResetCoins(const engine::WeakRef<engine::GameObject>& group, float spread);
    void JumpCoins(const engine::WeakRef<engine::GameObject>& group);
    void PlayFinaleEffect();
    void RefreshExtraButtons();
    void ReportToServerAndClose(bool isRewarded, bool useCash);
    void OnExtraCoins(bool useCash, bool answered, int32_t coins);
    void FinishLevel();

    LevelData _level;
    engine::Disposable coinAutoDisposable;
    engine::Disposable buttonDisposable;
    engine::Disposable IdisposablePigCollectingComplete;
    engine::Disposable piggyUnFullDisposable;
    VexaFramework::Connection _piggyComplete;
    bool _acceptPending = false;
    bool _finished = false;
    bool _extraRequested = false;
};
