/*
 * Hands the console's switches to gameplay. Awake copies the fields into the shared
 * ConsoleSwitches::current, while Start and StartBot read the fields themselves, so a field
 * changed later reaches StartBot directly but reaches readers of the shared switches only after
 * ApplySwitches.
 */
#include "debug/Console.h"

#include "foundation/ProgressKeys.h"
#include "debug/GubboBot2.h"
#include "foundation/ConsoleSwitches.h"
#include "foundation/ManagerInstance.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "stage/GameStatus.h"
#include "stage/LogicManager.h"

void Console::Describe(engine::TypeBuilder& b) {
    b.Field("_AddExtraMoney", &Console::_AddExtraMoney);
    b.Field("_GodMode", &Console::_GodMode);
    b.Field("_ShowHelathBar", &Console::_ShowHelathBar);
    b.Field("_EnableBot", &Console::_EnableBot);
    b.Field("_BotPlayPerfect", &Console::_BotPlayPerfect);
    b.Field("_BotSellTowers", &Console::_BotSellTowers);
    b.Field("_CasualMode", &Console::_CasualMode);
}

void Console::Awake() {
    ManagerInstance::Register(instance, this);
    ApplySwitches();
}

void Console::ApplySwitches() {
    ConsoleSwitches& s = ConsoleSwitches::current;
    s.GodMode = _GodMode;
    s._CasualMode = _CasualMode;
    s._AddExtraMoney = _AddExtraMoney;
    s._ShowHelathBar = _ShowHelathBar;
}

void Console::OnDestroy() {
    // A console that instance no longer names leaves the shared switches alone, since they may
    // belong to the console that replaced it.
    if (instance.Get() != this) return;
    ConsoleSwitches& s = ConsoleSwitches::current;
    s._CasualMode = s._AddExtraMoney = s._ShowHelathBar = false;
}

void Console::Start() {
    if (_AddExtraMoney)
        if (GameStatus* status = GameStatus::instance.Get())
            status->SetCurrentMoney(status->CurrentMoney() + ConsoleSwitches::kExtraMoney);
}

void Console::StartBot() {
    GameStatus* status = GameStatus::instance.Get();
    if (status) {
        status->EnableBot(_EnableBot, _BotPlayPerfect, _BotSellTowers);
        status->SetSpeedUp(PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kSpeedUp, kDefaultBotSpeed));
        LogicManager::SetSpeedUp(status->SpeedUp());
    }
    // Looked up after EnableBot, which may just have added or removed the bot. With nothing stored
    // the default 0 goes in and the bot keeps 1.
    if (GubboBot2* bot = GubboBot2::instance.Get())
        bot->SetNumTriesBeforeReturn(PlayerPrefsWrapper::GetIntSecure(ProgressKeys::kNumBeforeReturn, 0));
}
