/*
 * Turns a finger's drag into a page number and slides the offset to that page. OnManual picks
 * CurrentPage, and EaseToPage closes the gap in steady and coasting frames. A flick is noticed
 * only if UpdateScroll runs while the state is still Manual, so before the finger's up event is
 * forwarded.
 */
#include "gui/KineticPageScroll.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "gui/GameInput.h"

void KineticPageScroll::Describe(engine::TypeBuilder& b) {
    KineticScrollBase::Describe(b);
    b.Field("PagesCount", &KineticPageScroll::PagesCount);
    b.Field("PageWidth", &KineticPageScroll::PageWidth);
    b.Field("CurrentPage", &KineticPageScroll::CurrentPage);
}

void KineticPageScroll::EaseToPage() {
    const float target = static_cast<float>(CurrentPage) * PageWidth;
    CurrentScroll(
        engine::Mathf::Lerp(CurrentScroll(), target, engine::Mathf::Clamp01(engine::Time::deltaTime() * Sensetivity)));
}

void KineticPageScroll::OnManual(int nID) {
    const float drag = engine::Vector3::Dot(Axis(), Move());
    const bool flick = GameInput::GetMouseButtonUp(nID) && m_bLastMoved;
    // Stored after the flick test, so that test sees the previous dragging frame's movement.
    m_bLastMoved = m_vDeltaMove.x != 0.0f || m_vDeltaMove.y != 0.0f;
    int page;
    if (flick) {
        page = drag > 0.0f ? CurrentPage + 1 : CurrentPage - 1;
    } else {
        CurrentScroll(CurrentScroll() + drag);
        // With PageWidth 2 an offset of 2.9 gives floor(1.95), page 1, and 3 gives floor(2), page
        // 2.
        page = PageWidth != 0.0f ? static_cast<int>(std::floor(CurrentScroll() / PageWidth + 0.5f)) : CurrentPage;
    }
    const int last = PagesCount > 0 ? PagesCount - 1 : 0;
    CurrentPage = page < 0 ? 0 : (page > last ? last : page);
}
