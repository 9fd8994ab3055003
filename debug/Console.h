#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The debug console of a stage scene. This first form holds the switches gameplay reads and the
// bot start; the debug-tools work completes it (its window, stored switches, statistics). A stage
// without a console reads every switch as off.
class Console : public engine::Component {
public:
    // The console that woke last; reads null once it is gone.
    static inline engine::Handle<Console> instance;
    // God mode as gameplay reads it.
    static inline bool GodMode = false;
    // The bot restarts a lost stage only while its total tries are below this.
    static inline int m_nMaxNumTries = 5000;

    static constexpr int kDefaultBotSpeed = 22;
    static constexpr int kExtraMoney = 10000;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void Start() override;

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
