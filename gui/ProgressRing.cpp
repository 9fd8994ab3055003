/*
 * Shows progress by writing vertex alpha into a private copy of the ring mesh. Awake takes the
 * copy and makes it transparent; a Percent call then recomputes the alpha of the pairs. Without a
 * mesh Percent only stores its number.
 */
#include "gui/ProgressRing.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

void ProgressRing::Describe(engine::TypeBuilder& b) { b.Field("_Mesh", &ProgressRing::_Mesh); }

void ProgressRing::Awake() {
    engine::MeshFilter* filter = _Mesh.Get();
    if (!filter) filter = GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        engine::Log::Error("ProgressRing " + gameObject()->Path() + ": no ring mesh (_Mesh)", gameObject());
        return;
    }
    // The ring works on its own copy, so two rings sharing a mesh file fill independently.
    m_COMesh = filter->mesh();
    const int n = m_COMesh->vertexCount();
    // With an odd vertex count the last vertex belongs to no pair and keeps alpha 0.
    m_nHalfLenColors = n / 2;
    m_tColors.assign(static_cast<size_t>(n), engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    m_COMesh->SetColors(m_tColors);
}

float ProgressRing::PairAlpha(int i) const {
    // With N 10 and Percent 0.25, pairs 0 to 3 get 2.5, 1.5, 0.5 and -0.5, which are shown as 1,
    // 1, 0.5 and 0.
    return static_cast<float>(m_nHalfLenColors) * m_fPercent - static_cast<float>(i);
}

void ProgressRing::Percent(float p) {
    m_fPercent = p;
    if (!m_COMesh) return;
    for (int i = 0; i < m_nHalfLenColors; ++i) {
        const float a = PairAlpha(i);
        m_tColors[static_cast<size_t>(i)].a = a;
        m_tColors[static_cast<size_t>(i + m_nHalfLenColors)].a = a;
    }
    auto& colors = m_COMesh->MutableColors();
    for (size_t i = 0; i < colors.size() && i < m_tColors.size(); ++i) {
        colors[i] = m_tColors[i];
        colors[i].a = engine::Mathf::Clamp01(m_tColors[i].a);
    }
    // The colours were changed in place, so the mesh has to be told.
    m_COMesh->MarkChanged();
}
