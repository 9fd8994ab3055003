/*
 * Plays a list of clips, each a list of cell numbers on a texture sheet, by moving the material's
 * main texture offset. Start checks the data, sets the tiling to one cell and draws a loop count
 * for each clip; until that succeeds m_bIdle keeps Update from doing anything. Update then takes
 * at most one step per call once _NextFrameAt has passed, moving on within a clip or to the next
 * one, and applies the end action after the last.
 */
#include "effects/SheetClipAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void SheetClipAnimator::FrameClipData::DescribeRecord(engine::RecordBuilder<FrameClipData>& b) {
    b.Field("_Frames", &FrameClipData::_Frames);
    b.Field("_MinLoops", &FrameClipData::_MinLoops);
    b.Field("_MaxLoops", &FrameClipData::_MaxLoops);
    b.Field("_FrameTime", &FrameClipData::_FrameTime);
    b.Field("_Loops", &FrameClipData::_Loops);
}

void SheetClipAnimator::Describe(engine::TypeBuilder& b) {
    b.Field("_FramesX", &SheetClipAnimator::_FramesX);
    b.Field("_FramesY", &SheetClipAnimator::_FramesY);
    b.Field("_Autoplay", &SheetClipAnimator::_Autoplay);
    b.Field("_EndAnimAction", &SheetClipAnimator::_EndAnimAction);
    b.Field("_Clips", &SheetClipAnimator::_Clips);
    b.Field("_CurrentFrame", &SheetClipAnimator::_CurrentFrame);
    b.Field("_CurrentFrameIndex", &SheetClipAnimator::_CurrentFrameIndex);
    b.Field("_ClipIndex", &SheetClipAnimator::_ClipIndex);
    b.Field("_ClipLoop", &SheetClipAnimator::_ClipLoop);
    b.Field("_NextFrameAt", &SheetClipAnimator::_NextFrameAt);
    b.Field("_ScaleX", &SheetClipAnimator::_ScaleX);
    b.Field("_ScaleY", &SheetClipAnimator::_ScaleY);
    b.Message("Play", &SheetClipAnimator::Play);
    b.Message("Reset", &SheetClipAnimator::ResetMessage);
}

void SheetClipAnimator::DrawLoops(FrameClipData& clip) {
    clip._Loops =
        clip._MinLoops == clip._MaxLoops ? clip._MinLoops : engine::Random::Range(clip._MinLoops, clip._MaxLoops);
}

// Guards the reads of the current clip: the index comes from data and can also run on to an empty
// clip.
bool SheetClipAnimator::CurrentClipHasFrames() const {
    return _ClipIndex >= 0 && _ClipIndex < static_cast<int>(_Clips.size()) &&
           !_Clips[static_cast<size_t>(_ClipIndex)]._Frames.empty();
}

void SheetClipAnimator::Start() {
    // Idle until every check below has passed, so each early return leaves the animator standing
    // still.
    m_bIdle = true;
    if (!CurrentClipHasFrames()) {
        engine::Log::Warning("Uzupelnij klatki animacji! (" + gameObject()->Path() + ")", gameObject());
        return;
    }
    // Both counts are divisors below, so zero or less is refused.
    if (_FramesX <= 0 || _FramesY <= 0) {
        engine::Log::Error(std::string(animatorName()) + ": " + gameObject()->Path() + " has a sheet of " +
                               std::to_string(_FramesX) + " x " + std::to_string(_FramesY) + " cells; it stays idle",
                           gameObject());
        return;
    }
    engine::Renderer* r = GetComponent<engine::Renderer>();
    if (!r) {
        engine::Log::Error(std::string(animatorName()) + ": no renderer on " + gameObject()->Path() + "; it stays idle",
                           gameObject());
        return;
    }
    m_material = r->material();
    // A sheet 4 cells wide gives 0.25, used both as the tiling here and as the width of one cell
    // in FrameOffset.
    _ScaleX = 1.0f / static_cast<float>(_FramesX);
    _ScaleY = 1.0f / static_cast<float>(_FramesY);
    m_material->SetMainTextureScale(engine::Vector2(_ScaleX, _ScaleY));
    const FrameClipData& clip = _Clips[static_cast<size_t>(_ClipIndex)];
    // The position in the clip comes from data too: one outside the clip's frames starts it over.
    if (_CurrentFrameIndex < 0 || _CurrentFrameIndex >= static_cast<int>(clip._Frames.size())) {
        engine::Log::Warning(std::string(animatorName()) + ": " + gameObject()->Path() + " has _CurrentFrameIndex " +
                                 std::to_string(_CurrentFrameIndex) + " outside its clip of " +
                                 std::to_string(clip._Frames.size()) + " frames; it starts at 0",
                             gameObject());
        _CurrentFrameIndex = 0;
    }
    _NextFrameAt = engine::Time::time() + clip._FrameTime;
    _CurrentFrame = clip._Frames.front();
    for (FrameClipData& c : _Clips) DrawLoops(c);
    m_bIdle = false;
}

engine::Vector2 SheetClipAnimator::FrameOffset(int frame) const {
    const int x = _FramesX > 0 ? _FramesX : 1;
    // Cells are numbered along x first. On a sheet of 4 x 2, frame 5 has column 5 % 4 = 1 and row
    // 5 / 4 = 1, which gives the offset (0.25, 0.5).
    return engine::Vector2(_ScaleX * static_cast<float>(frame % x), _ScaleY * static_cast<float>(frame / x));
}

void SheetClipAnimator::Update() {
    if (m_bIdle || !_Autoplay || !CurrentClipHasFrames()) return;
    const float now = engine::Time::time();
    if (!(now > _NextFrameAt)) return;

    FrameClipData* clip = &_Clips[static_cast<size_t>(_ClipIndex)];
    const int count = static_cast<int>(clip->_Frames.size());
    if (_ClipLoop < clip->_Loops) {
        _CurrentFrameIndex += 1;
        if (_CurrentFrameIndex >= count - 1) _ClipLoop += 1;
        // Wraps past the last frame: in a clip of 3, index 3 becomes 0, so the read below stays
        // inside the list.
        _CurrentFrameIndex %= count;
    } else {
        _ClipLoop = 0;
        // Draws a new count for the clip being left, so its next turn can have a different number
        // of loops.
        DrawLoops(*clip);
        _CurrentFrameIndex = 0;
        _ClipIndex += 1;
        if (_ClipIndex == static_cast<int>(_Clips.size())) {
            switch (_EndAnimAction) {
            case EAnimEndAction::LOOP:
                _CurrentFrameIndex = 0;
                _ClipIndex = 0;
                DrawLoops(_Clips.front());
                break;
            case EAnimEndAction::DISABLE:
                // Puts the index back on a real clip, since the code below still reads one in this
                // same step.
                _ClipIndex = static_cast<int>(_Clips.size()) - 1;
                SetEnabled(false);
                break;
            // Reset turns _Autoplay off and goes back to the first clip; the rest of this step
            // still shows its first frame.
            case EAnimEndAction::NOTHING: Reset(false); break;
            }
        }
        // A clip without frames further on: stop there rather than read past its list.
        if (!CurrentClipHasFrames()) return;
        // The index has changed, so the pointer taken earlier still refers to the clip just left.
        clip = &_Clips[static_cast<size_t>(_ClipIndex)];
    }
    _CurrentFrame = clip->_Frames[static_cast<size_t>(_CurrentFrameIndex)];
    // Counted from now rather than from the planned time, so a late step delays the following ones
    // and no frame is skipped to catch up.
    _NextFrameAt = now + clip->_FrameTime;
    if (m_material) m_material->SetMainTextureOffset(FrameOffset(_CurrentFrame));
}

// Sets only the flag: it neither rewinds nor enables a component that the DISABLE action switched
// off. If _NextFrameAt passed meanwhile, the next running Update steps at once.
void SheetClipAnimator::Play() { _Autoplay = true; }

void SheetClipAnimator::Reset(bool play) {
    _Autoplay = play;
    _CurrentFrameIndex = 0;
    _ClipIndex = 0;
    _ClipLoop = 0;
    // The counters are already back at 0 here; only the time and frame need a first clip to read
    // from.
    if (_Clips.empty()) return;
    _NextFrameAt = engine::Time::time() + _Clips.front()._FrameTime;
    // Changes only the stored frame; the material gets its offset at the next step in Update.
    if (!_Clips.front()._Frames.empty()) _CurrentFrame = _Clips.front()._Frames.front();
}
