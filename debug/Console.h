#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The debug console of a stage scene. This first form holds the switches gameplay reads (it
// publishes them as ConsoleSwitches) and the bot start; the debug-tools work completes it (its
// window, stored switches, statistics). A stage without a console reads every switch as off.
class Console : public engine::Component {
public:
    // The console that woke last; reads null once it is gone.
    static inline engine::Handle<Console> instance;

    static constexpr int kDefaultBotSpeed = 22;

    static void Describe(engine::TypeBuilder& b);
    // Publishes the switches (ApplySwitches).
    void Awake() override;
    void Start() override;
    // The live console going takes its switches back (god mode stays as it is).
    void OnDestroy() override;

    // Publishes this console's switches to gameplay (ConsoleSwitches::current): god mode and the
    // casual, extra-money and health-bar switches. Call it again after changing them.
    void ApplySwitches();

    // The console window's visibility; it has no effect.
    static void SetVisible(bool bVisible) { (void)bVisible; }

    // Adds or removes the auto-play bot with the console's bot switches, sets the fast-forward
    // factor from the secure "SpeedUp" (default 22) and applies it as the speed factor, and gives
    // the bot its tries before going back from "NumBeforeReturn" (default 0).
    void StartBot();

    bool _AddExtraMoney = false;
    bool _GodMode = false;
    bool _ShowHelathBar = false;
    bool _EnableBot = false;
    bool _BotPlayPerfect = false;
    bool _BotSellTowers = false;
    bool _CasualMode = false;
};
