#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

// The auto-play bot, on the game status's object. This first form holds what the stage end calls
// and reads; the debug-tools work completes it (playing the stage by its rules).
class GubboBot2 : public engine::Component {
public:
    // The bot of the running stage; reads null once it is gone.
    static inline engine::Handle<GubboBot2> instance;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;

    // Remembers the speed factor, counts the try and asks for a stage restart at the end of the
    // frame.
    virtual void EvEndGame();
    // Stores the stage that follows the running one in the bot's stage walk as the secure
    // "BotStartLevel" (nothing for a stage without a successor); returns the empty text.
    virtual std::string SetNextLevelName();

    int TotalNumTries() const { return m_nTotalNumTries; }
    int PrevSpeed() const { return m_nPrevSpeed; }
    void SetPrevSpeed(int n) { m_nPrevSpeed = n; }
    int NumTriesBeforeReturn() const { return m_nNumTriesBeforeReturn; }
    // Stores the value, or 1 when it is 0 or less.
    void SetNumTriesBeforeReturn(int n) { m_nNumTriesBeforeReturn = n <= 0 ? 1 : n; }

    bool _PlayPerfect = false;
    bool _SellTowers = false;

protected:
    int m_nTotalNumTries = 0;
    int m_nPrevSpeed = 1;
    int m_nNumTriesBeforeReturn = 1;
};
