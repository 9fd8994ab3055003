#pragma once
#include <memory>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {
class Material;
}

// The clip player behind OXT_SpriteAnimations and AnimationFrameClips: shows one cell of a sprite
// sheet by setting its renderer's own material's main texture scale to one cell and its offset to
// the cell shown. The sheet has `_FramesX` columns and `_FramesY` rows, frames numbered row by row
// from 0; frame f is at offset (f mod X / X, f div X / Y).
//
// The clips play in order; each runs its frame list a drawn number of loops (from `_MinLoops` up
// to but not including `_MaxLoops`), where a loop is counted both on arriving at the clip's last
// frame and on wrapping back to its first. After the last clip: LOOP starts again, DISABLE leaves
// the first frame of the last clip and switches the component off, NOTHING resets to the first
// frame of the first clip and stops playing. At most one frame advances per engine frame. An empty
// clip list or clip, zero sheet sizes, or a missing renderer leave the component idle (logged).
class SheetClipAnimator : public engine::Component {
public:
    enum class EAnimEndAction { NOTHING = 0, DISABLE = 1, LOOP = 2 };
    ENGINE_ENUM_NAMES(friend, EAnimEndAction, NOTHING, DISABLE, LOOP)

    struct FrameClipData {
        std::vector<int> _Frames;
        int _MinLoops = 1;
        int _MaxLoops = 1; // excluded
        float _FrameTime = 0.1f;
        int _Loops = 1; // drawn for the clip's current run

        static void DescribeRecord(engine::RecordBuilder<FrameClipData>& b);
    };

    // ---- designer-set (the state fields are visible too) ----
    int _FramesX = 1;
    int _FramesY = 1;
    bool _Autoplay = true;
    EAnimEndAction _EndAnimAction = EAnimEndAction::LOOP;
    std::vector<FrameClipData> _Clips;
    int _CurrentFrame = 0;
    int _CurrentFrameIndex = 0;
    int _ClipIndex = 0;
    int _ClipLoop = 0;
    float _NextFrameAt = 1.0f;
    float _ScaleX = 1.0f;
    float _ScaleY = 1.0f;

    static void Describe(engine::TypeBuilder& b);
    void Start() override;
    void Update() override;

    // Plays on from where the animation stands.
    void Play();
    // Back to the first frame of the first clip (texture untouched, loop counts kept).
    void Reset(bool play);

    // The texture offset of a sheet frame.
    engine::Vector2 FrameOffset(int frame) const;
    bool idle() const { return m_bIdle; }

protected:
    virtual const char* animatorName() const = 0;

private:
    static void DrawLoops(FrameClipData& clip);
    bool CurrentClipHasFrames() const;
    void ResetMessage() { Reset(false); }

    std::shared_ptr<engine::Material> m_material;
    bool m_bIdle = true;
};
