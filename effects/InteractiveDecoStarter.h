#pragma once
#include <string>

#include "engine/core/Component.h"
#include "foundation/SoundManager.h"

// Makes a stage decoration tappable. While enabled it checks every frame, during normal play
// (`Level::StageState() == MODE_NORMAL`) and after its cool-down (`_MinNextTime`), whether the
// first pointer went down this frame on the decoration's own collider, seen through the main
// camera; a hit starts the cool-down (`_FreezeTime` seconds of engine time) and plays the
// decoration (ActivateDeco). A tower place that carries a decoration calls ActivateDeco too.
//
// The first activation of each secret number `_ID` is stored for good as the secure int
// "SGOSecret" + _ID = 1 and counted in the secure int "SGOSecretPressed"; the activation that
// brings the count to exactly 10 reports the found secrets to the achievements (the message
// "EvFoundAllSecrets" on the KWAchievements singleton's object). Decorations with the same
// `_ID` count as one secret. Engine frame time; nothing here uses the logic clock.
class InteractiveDecoStarter : public engine::Component {
public:
    static constexpr const char* kSecretKeyPrefix = "SGOSecret";
    static constexpr const char* kSecretsPressedKey = "SGOSecretPressed";
    static constexpr const char* kFoundAllSecretsMessage = "EvFoundAllSecrets";
    static constexpr int kSecretsForAchievement = 10;
    static constexpr int kPointerButton = 0;

    // ---- designer-set ----
    bool _PlayAudio = false;
    bool _PlayAnimation = false;
    int _EmitParticles = 0;
    std::string _Message;
    bool _UseSoundManager = false;
    SoundManager::ESoundID _SoundManagerSampleID = SoundManager::DADDY_NORMAL_ENTER_STAGE;
    // Seconds after an activation in which taps are ignored; 0 makes the decoration play once.
    float _FreezeTime = 1.0f;
    int _ID = 0;
    // Engine time before which taps are ignored (run time).
    float _MinNextTime = 0.0f;

    static void Describe(engine::TypeBuilder& b);
    // The tap check.
    void Update() override;

    // Plays the decoration: its audio source, its animation's default clip, a burst of
    // `_EmitParticles` particles, the message `_Message` to its own object (no receiver needed),
    // the sound manager's sample, in that order (each only as configured; a part the switches
    // name but the object lacks is reported and skipped). With `_FreezeTime` 0 the starter then
    // switches itself off. Last, the secret is counted as above.
    void ActivateDeco();

    // The secure key of a secret number.
    static std::string SecretKey(int nID) { return kSecretKeyPrefix + std::to_string(nID); }

private:
    // Whether the pointer's press this frame hits this decoration's collider.
    bool TappedThisFrame() const;
    void CountSecret();
    void ReportMissing(const char* part) const;
};
