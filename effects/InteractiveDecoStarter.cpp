/*
 * Turns a tap on a decoration into its configured effects and keeps a stored tally of the distinct
 * decorations found. Update filters the taps and starts the cool-down, then hands over to
 * ActivateDeco, which plays the parts and ends in CountSecret. ActivateDeco can also be called
 * directly or by message, and then neither the stage mode nor the cool-down is checked.
 */
#include "effects/InteractiveDecoStarter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PlayerPrefsWrapper.h"
#include "services/KWAchievements.h"
#include "stage/Level.h"

void InteractiveDecoStarter::Describe(engine::TypeBuilder& b) {
    b.Field("_PlayAudio", &InteractiveDecoStarter::_PlayAudio);
    b.Field("_PlayAnimation", &InteractiveDecoStarter::_PlayAnimation);
    b.Field("_EmitParticles", &InteractiveDecoStarter::_EmitParticles);
    b.Field("_Message", &InteractiveDecoStarter::_Message);
    b.Field("_UseSoundManager", &InteractiveDecoStarter::_UseSoundManager);
    b.Field("_SoundManagerSampleID", &InteractiveDecoStarter::_SoundManagerSampleID);
    b.Field("_FreezeTime", &InteractiveDecoStarter::_FreezeTime);
    b.Field("_ID", &InteractiveDecoStarter::_ID);
    b.Field("_MinNextTime", &InteractiveDecoStarter::_MinNextTime);
    b.Message("ActivateDeco", &InteractiveDecoStarter::ActivateDeco);
}

void InteractiveDecoStarter::Update() {
    const Level* level = Level::instance.Get();
    if (!level || level->StageState() != Level::MODE_NORMAL) return;
    if (!engine::Input::GetMouseButtonDown(kPointerButton)) return;
    const float now = engine::Time::time();
    // The comparison is strict: after a tap at 10.0 with _FreezeTime 1, a press at exactly 11.0 is
    // still ignored.
    if (!(now > _MinNextTime)) return;
    // The ray test comes last, so it runs only on frames with a press that could count.
    if (!TappedThisFrame()) return;
    _MinNextTime = now + _FreezeTime;
    ActivateDeco();
}

bool InteractiveDecoStarter::TappedThisFrame() const {
    const engine::Camera* camera = engine::Camera::main();
    const engine::Collider* collider = GetComponent<engine::Collider>();
    // Without a main camera or a collider there is nothing to test, so the press is no tap.
    if (!camera || !collider) return false;
    engine::RaycastHit hit;
    return collider->Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit);
}

void InteractiveDecoStarter::ActivateDeco() {
    if (_PlayAudio) {
        if (auto* audio = GetComponent<engine::AudioSource>()) audio->Play();
        else ReportMissing("AudioSource");
    }
    if (_PlayAnimation) {
        if (auto* animation = GetComponent<engine::Animation>()) animation->Play();
        else ReportMissing("Animation");
    }
    if (_EmitParticles > 0) {
        if (auto* particles = GetComponent<engine::ParticleSystem>()) particles->Emit(_EmitParticles);
        else ReportMissing("ParticleSystem");
    }
    if (!_Message.empty()) gameObject()->SendMessage(_Message);
    if (_UseSoundManager) {
        // Unlike the object's own parts, a missing sound manager is passed over without a warning.
        if (SoundManager* sounds = SoundManager::instance.Get()) sounds->PlaySound(_SoundManagerSampleID);
    }
    // This ends the tap check in Update only; a direct call to ActivateDeco still plays the
    // decoration again.
    if (_FreezeTime == 0.0f) SetEnabled(false);
    CountSecret();
}

void InteractiveDecoStarter::CountSecret() {
    const std::string key = SecretKey(_ID);
    // A number that is already marked leaves the tally alone, so replaying a decoration or sharing
    // its _ID never adds to it.
    if (PlayerPrefsWrapper::GetIntSecure(key, 0) != 0) return;
    PlayerPrefsWrapper::SetIntSecure(key, 1);
    const int found = PlayerPrefsWrapper::GetIntSecure(kSecretsPressedKey, 0) + 1;
    PlayerPrefsWrapper::SetIntSecure(kSecretsPressedKey, found);
    // A failed save is only logged; the achievement check below still uses the new count.
    if (!engine::Preferences::Get().Save())
        engine::Log::Error("InteractiveDecoStarter on " + gameObject()->Path() + ": the found secret " + key +
                               " could not be saved yet",
                           gameObject());
    // Equality makes the report go out on the step from 9 to 10 and not again at 11 or later.
    if (found == kSecretsForAchievement) {
        if (KWAchievements* achievements = KWAchievements::singleton())
            achievements->gameObject()->SendMessage(kFoundAllSecretsMessage);
    }
}

void InteractiveDecoStarter::ReportMissing(const char* part) const {
    engine::Log::Warning("InteractiveDecoStarter on " + gameObject()->Path() + ": no " + part + " to play",
                         gameObject());
}
