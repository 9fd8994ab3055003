#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "foundation/SoundManager.h"

namespace engine {
class AudioSource;
class Renderer;
class Template;
} // namespace engine

// Shows one of the four cells of a 2 x 2 sheet, chosen by its object's animation clips through
// animation events ("Frame0" .. "Frame3", "Blastoff"). While the game is paused its clips stand
// still: each clip's own speed is kept and restored when the game resumes. Without its renderer it
// reports so at wake and the frame calls do nothing.
class SetFrame4 : public engine::Component {
public:
    static constexpr float kHalf = 0.5f;

    // ---- designer-set ----
    std::string _TextureChannel = "_MainTex";
    engine::Handle<engine::Renderer> _Renderer;
    std::shared_ptr<engine::Template> _SpawnFX;
    engine::Handle<engine::AudioSource> _SfxBlast; // kept for scenes; never played
    engine::Handle<engine::AudioSource> _SfxDie;
    float _MinPitch = 0.5f;
    float _MaxPitch = 1.0f;
    SoundManager::ESoundID SfxDie = SoundManager::SILENCE;

    static void Describe(engine::TypeBuilder& b);
    void Awake() override;
    void OnDestroy() override;

    // Offsets (0, 0), (0.5, 0), (0, 0.5): each then plays `_SfxDie` at a random pitch.
    void Frame0();
    void Frame1();
    void Frame2();
    // Offset (0.5, 0.5), no sound.
    void Frame3();
    // Makes a new `_SpawnFX` (at the template's own place) and plays `SfxDie` through the sound
    // manager.
    void Blastoff();
    // True: every clip of the object's animation stands still (its speed kept). False: each clip
    // gets its kept speed back.
    void EvGamePaused(bool bPaused);

private:
    void SetCell(float u, float v, bool withSound);

    std::vector<std::pair<std::string, float>> m_fAnimSpeed; // kept speed of each clip
    bool m_bPaused = false;
};
