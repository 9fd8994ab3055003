/*
 * Lays a ribbon mesh along a spline and reveals or withdraws it by shifting its texture. Start
 * records the path and builds the mesh; SetShowMacka changes the state and wakes the component,
 * and Update moves the reveal fraction. While showing or shown, each frame runs WavePath before
 * LayRibbon, so the ribbon follows the nodes just moved.
 */
#include "effects/Macka2Selector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "monsters/RNS.h"

void Macka2Selector::Describe(engine::TypeBuilder& b) {
    MackaBranch::Describe(b);
    b.Field("_BounceAmplitude", &Macka2Selector::_BounceAmplitude);
    b.Field("_BounceSpeedShowing", &Macka2Selector::_BounceSpeedShowing);
    b.Field("_BounceSpeedHiding", &Macka2Selector::_BounceSpeedHiding);
    b.Field("_ShowTime", &Macka2Selector::_ShowTime);
    b.Field("_HideTime", &Macka2Selector::_HideTime);
    b.Field("_ShowTimeCurve", &Macka2Selector::_ShowTimeCurve);
    b.Field("_ShapeCurve", &Macka2Selector::_ShapeCurve);
    b.Field("_Path", &Macka2Selector::_Path);
}

void Macka2Selector::Start() {
    m_bStarted = true;
    const RNS* path = _Path.Get();
    const int count = path ? path->transform()->childCount() : 0;
    m_vLineWidth = engine::Vector3(0.0f, _KonarSzerokosc, 0.0f);
    if (count == 0) {
        engine::Log::Error(
            "Macka2Selector on " + gameObject()->Path() +
                (path ? ": the path " + path->gameObject()->Path() + " has no nodes" : std::string(": no _Path")) +
                "; the ribbon is not drawn",
            gameObject());
        m_bHasPath = false;
        SetEnabled(false);
        return;
    }
    m_bHasPath = true;
    m_vPathPos.clear();
    m_vPathPos.reserve(static_cast<size_t>(count));
    // These positions are the fixed origin of the wave: WavePath adds its offset to them and not
    // to the current positions, so the bobbing does not drift.
    for (const engine::Transform* node : path->transform()->children()) m_vPathPos.push_back(node->position());
    // With 16 nodes this is about 1.57 radians per node, so waving nodes, which are two apart,
    // differ by half a wave and move in opposite directions.
    m_fDeltaAmplitude = kWavePhase / static_cast<float>(count);
    m_vStartPos = path->GetPosition(0.0f);

    CreateMesh(EUVLayout::AcrossRibbon);
    m_fDeltaSpline = 1.0f / static_cast<float>(QuadCount());
    if (engine::Renderer* r = GetComponent<engine::Renderer>()) m_material = r->material();
    // A show request made before Start has already left HIDE, and then the component has to stay
    // on to play it.
    if (m_eState == HIDE) SetEnabled(false);
    LayRibbon();
    WriteOffset();
}

void Macka2Selector::SetShowMacka(bool bShow) {
    if (StartShowOrHide(bShow, m_eState, m_fTimer, m_fBounceSpeed, _BounceSpeedShowing, _BounceSpeedHiding, _ShowTime,
                        _HideTime))
        SetEnabled(true);
}

void Macka2Selector::Update() {
    // m_bHasPath is also false before Start has run, so m_bStarted keeps the component from being
    // switched off before it has looked for its path.
    if (!m_bHasPath) {
        // Nothing to draw along; the state still follows the requests.
        if (m_bStarted) SetEnabled(false);
        return;
    }
    switch (m_eState) {
    case HIDE: SetEnabled(false); break;
    case SHOWING:
        WavePath();
        m_fTimer += engine::Time::deltaTime();
        if (m_fTimer < _ShowTime) {
            m_fCurrentSplinePos = _ShowTimeCurve.Evaluate(Fraction(m_fTimer, _ShowTime));
        } else {
            m_fTimer = _ShowTime;
            // Set outright, so the ribbon ends fully revealed whatever the curve gives at its end.
            m_fCurrentSplinePos = 1.0f;
            m_eState = ACTIVE;
        }
        LayRibbon();
        WriteOffset();
        break;
    case ACTIVE:
        WavePath();
        LayRibbon();
        break;
    case HIDING:
        // The clock reaches 0 on one frame and the next one takes the other branch, which fixes
        // the fraction at 0 and switches off. The ribbon is not laid again while hiding, so it
        // keeps its last shape.
        if (m_fTimer > 0.0f) {
            m_fTimer = std::max(0.0f, m_fTimer - engine::Time::deltaTime());
            m_fCurrentSplinePos = _ShowTimeCurve.Evaluate(Fraction(m_fTimer, _HideTime));
        } else {
            m_fCurrentSplinePos = 0.0f;
            m_eState = HIDE;
            // The rest of this call still runs, so the final offset is written below even though
            // the component is now off.
            SetEnabled(false);
        }
        WriteOffset();
        break;
    }
}

void Macka2Selector::WavePath() {
    RNS* path = _Path.Get();
    if (!path) return;
    // Advances only while the path waves, so after a pause the motion goes on from the phase where
    // it stopped.
    m_fSinTimer += engine::Time::deltaTime();
    const engine::Transform* root = path->transform();
    // The smaller count keeps both indexes valid if children were added or removed since Start.
    const int count = std::min(static_cast<int>(m_vPathPos.size()), root->childCount());
    // Six nodes move 5, 3 and 1; five nodes move 4 and 2.
    for (int i = count - 1; i >= 1; i -= 2) {
        const float wave = std::sin(m_fSinTimer + static_cast<float>(i) * m_fDeltaAmplitude) * _BounceAmplitude;
        root->GetChild(i)->SetPosition(m_vPathPos[static_cast<size_t>(i)] + engine::Vector3::Up() * wave);
    }
    path->Init();
}

engine::Vector3 Macka2Selector::Side(const engine::Vector3& tangent) const {
    // The cross product with the forward axis keeps the side in the XY plane: a tangent along +x
    // with _KonarSzerokosc 0.3 gives (0, -0.3, 0). It is applied both ways, so the ribbon is twice
    // that wide.
    return engine::Vector3::Cross(tangent, engine::Vector3::Forward()).normalized() * _KonarSzerokosc;
}

void Macka2Selector::LayRibbon() {
    const RNS* path = _Path.Get();
    if (!path || m_tVertices.empty()) return;
    const engine::Vector3 o = transform()->position();
    const engine::Vector3 base = path->GetPosition(0.0f);
    // The base takes its direction from a point just ahead, while the loop looks just behind, so
    // no sample falls outside the range 0 to 1.
    engine::Vector3 side = Side(path->GetPosition(kTangentStep) - base);
    m_tVertices[0] = base - side - o;
    m_tVertices[1] = base + side - o;
    // Each step fills one vertex pair. With 4 quads, k = 4 samples x = 1 and writes vertices 8 and
    // 9, so the array must hold 2 * (QuadCount() + 1) entries.
    for (int k = 1; k <= QuadCount(); ++k) {
        const float x = static_cast<float>(k) * m_fDeltaSpline;
        const engine::Vector3 p = path->GetPosition(x);
        side = Side(p - path->GetPosition(x - kTangentStep));
        m_tVertices[static_cast<size_t>(2 * k)] = p - o - side;
        m_tVertices[static_cast<size_t>(2 * k + 1)] = p - o + side;
    }
    // The side at the tip stays behind as the width that RestartPos and UpdateVertex use.
    m_vLineWidth = side;
    WriteVertices();
}

void Macka2Selector::RestartPos() {
    for (size_t i = 0; i < m_tVertices.size(); ++i)
        m_tVertices[i] = (i % 2 == 0) ? m_vStartPos - m_vLineWidth : m_vStartPos + m_vLineWidth;
}

void Macka2Selector::UpdateVertex() {
    if (m_tVertices.size() < 2) return;
    InitGalaz(0, m_tVertices[0], m_tVertices[1], engine::Vector3(0.0f, m_fCurrentHeight, 0.0f), m_vLineWidth, 0,
              kBendGrowth, m_fCurrentAplitude, _ShapeCurve);
}

void Macka2Selector::WriteOffset() {
    // A fraction of 0.25 gives an offset of -0.75: u = 1 at the base reads 0.25 and u = 0.75 reads
    // 0, so the first quarter of the ribbon is covered.
    if (m_material) m_material->SetMainTextureOffset(engine::Vector2(m_fCurrentSplinePos - 1.0f, 0.0f));
}
