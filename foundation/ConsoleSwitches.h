#pragma once

// The debug console's switches as gameplay reads them: the game status, the monsters' health bars
// and the bot's retries. The console (debug/Console) publishes its switches here when it wakes
// (and when they change) and takes its own back when it goes, so a stage without a console plays
// with them off. GodMode and m_nMaxNumTries are class-wide: they stay as they were set.
struct ConsoleSwitches {
    static constexpr int kDefaultMaxNumTries = 5000;
    // What the extra-money switch adds at a stage's start and restart.
    static constexpr int kExtraMoney = 10000;

    // 0 lives do not end the stage (it ends when completed), and the lives are restored at its end.
    bool GodMode = false;
    // The bot restarts a lost stage only while its total tries are below this.
    int m_nMaxNumTries = kDefaultMaxNumTries;
    // Of the live console: money gained counts double.
    bool _CasualMode = false;
    // Of the live console: kExtraMoney more at the stage's start and restart.
    bool _AddExtraMoney = false;
    // Of the live console: damaged monsters show their health bars.
    bool _ShowHelathBar = false;

    // The switches in force.
    static ConsoleSwitches current;
    // Back to a stage that never had a console.
    static void Reset() { current = ConsoleSwitches{}; }
};
