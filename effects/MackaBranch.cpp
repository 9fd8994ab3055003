/*
 * Builds a flat tentacle strip once and afterwards bends it by rewriting vertex positions.
 * CreateMesh must come first: it fixes the quad count, sizes the arrays and gives one shared mesh
 * to the MeshFilter. InitGalaz then lays the cross-sections into the vertex array from base to tip
 * and ends in WriteVertices, which copies them into that same mesh. The static helpers hold the
 * show and hide state change for derived components, which keep the state and timer themselves.
 */
#include "effects/MackaBranch.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace {
constexpr float kTextureRepeats = 4.0f;
}

void MackaBranch::Describe(engine::TypeBuilder& b) {
    b.Field("_KonarSzerokosc", &MackaBranch::_KonarSzerokosc);
    b.Field("_KonarLiczbaQuadow", &MackaBranch::_KonarLiczbaQuadow);
}

void MackaBranch::CreateMesh(EUVLayout layout) {
    // The designer's field keeps its value; everything later reads the bounded m_nQuads, so the
    // division by n below never meets zero.
    m_nQuads = std::clamp(_KonarLiczbaQuadow, 1, kMaxQuads);
    if (m_nQuads != _KonarLiczbaQuadow)
        engine::Log::Warning(type().name + " on " + gameObject()->Path() + ": _KonarLiczbaQuadow " +
                                 std::to_string(_KonarLiczbaQuadow) + " is outside 1.." + std::to_string(kMaxQuads) +
                                 "; using " + std::to_string(m_nQuads),
                             gameObject());
    const int n = m_nQuads;
    // Neighbouring quads share a cross-section, so n quads need n + 1 pairs: 6 quads give 14
    // vertices.
    m_nNumVerticesPerBranch = 2 * n + 2;
    m_tVertices.assign(static_cast<size_t>(m_nNumVerticesPerBranch), engine::Vector3::Zero());
    m_tUVs.assign(static_cast<size_t>(m_nNumVerticesPerBranch), engine::Vector2::Zero());
    for (int k = 0; k <= n; ++k) {
        // Both operands are cast because integer division would give 0 for every k below n.
        const float fk = static_cast<float>(k) / static_cast<float>(n);
        if (layout == EUVLayout::AlongLength) {
            // With 6 quads, cross-section 3 gets v = 4 * 0.5 = 2; values above 1 rely on the
            // texture repeating.
            m_tUVs[2 * k] = engine::Vector2(0.0f, kTextureRepeats * fk);
            m_tUVs[2 * k + 1] = engine::Vector2(1.0f, kTextureRepeats * fk);
        } else {
            m_tUVs[2 * k] = engine::Vector2(1.0f - fk, 0.0f);
            m_tUVs[2 * k + 1] = engine::Vector2(1.0f - fk, 1.0f);
        }
    }
    m_tTriangles.clear();
    m_tTriangles.reserve(static_cast<size_t>(6 * n));
    for (int k = 0; k < n; ++k) {
        const auto b = static_cast<uint32_t>(2 * k);
        // Both triangles share the diagonal b + 1 to b + 2 and run it in opposite directions,
        // which gives them the same winding, so the quad faces one way.
        m_tTriangles.insert(m_tTriangles.end(), {b + 2, b + 1, b, b + 1, b + 2, b + 3});
    }

    m_COMesh = std::make_shared<engine::Mesh>(gameObject()->name() + " strip");
    m_COMesh->SetVertices(m_tVertices);
    m_COMesh->SetUV(m_tUVs);
    m_COMesh->SetTriangles(m_tTriangles);
    m_COMesh->RecalculateBounds();

    m_COMeshFilter = GetComponent<engine::MeshFilter>();
    if (m_COMeshFilter) m_COMeshFilter->SetMesh(m_COMesh);
    else
        engine::Log::Error(type().name + " on " + gameObject()->Path() + ": no MeshFilter to draw the strip",
                           gameObject());
}

void MackaBranch::InitGalaz(int s, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 v, engine::Vector3 w,
                            int /*nBranch*/, float g, float angle, const engine::AnimationCurve& shape) {
    const int n = m_nQuads;
    // A start index whose branch would not fit the array is ignored and the mesh keeps its last
    // shape.
    if (s < 0 || s + m_nNumVerticesPerBranch > static_cast<int>(m_tVertices.size())) return;
    m_tVertices[static_cast<size_t>(s)] = p1;
    m_tVertices[static_cast<size_t>(s + 1)] = p2;
    const float fStep = 1.0f / static_cast<float>(n);
    float fDone = 0.0f;
    for (int k = 1; k <= n; ++k) {
        // The edges lie evenly about their centre, so their mean recovers the spine whatever the
        // width was.
        const engine::Vector3 c = (p1 + p2) * 0.5f + v;
        fDone += fStep;
        // The shape is read from 1 towards 0, so the curve's start shapes the tip; the base pair
        // is placed as given, without it.
        const float h = shape.Evaluate(1.0f - fDone);
        p1 = c + w * h;
        p2 = c - w * h;
        m_tVertices[static_cast<size_t>(s + 2 * k)] = p1;
        m_tVertices[static_cast<size_t>(s + 2 * k + 1)] = p2;
        const engine::Quaternion turn = engine::Quaternion::AngleAxis(angle, engine::Vector3::Forward());
        // Turning comes after placing, so the first segment follows v unturned. With angle 2 and g
        // 0.2 the next turns are 2, 2.4 and 2.88 degrees, which curls the strip more towards its
        // tip.
        v = turn * v;
        w = turn * w;
        angle += angle * g;
    }
    WriteVertices();
}

void MackaBranch::WriteVertices() {
    if (!m_COMesh) return;
    std::vector<engine::Vector3>& out = m_COMesh->MutableVertices();
    // The copy writes into existing elements, so the mesh's array must already have the same
    // length.
    if (out.size() != m_tVertices.size()) return;
    std::copy(m_tVertices.begin(), m_tVertices.end(), out.begin());
    m_COMesh->MarkChanged();
    m_COMesh->RecalculateBounds();
}

bool MackaBranch::StartShowOrHide(bool bShow, EState& eState, float& fTimer, float& fBounceSpeed, float fSpeedShowing,
                                  float fSpeedHiding, float fShowTime, float fHideTime) {
    if (bShow) {
        // A repeated request in the same direction is refused here, so it can't rescale the timer
        // a second time.
        if (eState != HIDE && eState != HIDING) return false;
        eState = SHOWING;
        fBounceSpeed = fSpeedShowing;
        // Turning back at 0.1 of a 0.2 second hide is fraction 0.5, so a 2 second show resumes at
        // 1 second and the strip doesn't jump.
        fTimer = RescaleTimer(fTimer, fHideTime, fShowTime);
    } else {
        if (eState != SHOWING && eState != ACTIVE) return false;
        eState = HIDING;
        fBounceSpeed = fSpeedHiding;
        fTimer = RescaleTimer(fTimer, fShowTime, fHideTime);
    }
    return true;
}

float MackaBranch::RescaleTimer(float fTimer, float fFromDuration, float fToDuration) {
    return fToDuration * Fraction(fTimer, fFromDuration);
}

float MackaBranch::Fraction(float fTime, float fDuration) { return fDuration > 0.0f ? fTime / fDuration : 1.0f; }
