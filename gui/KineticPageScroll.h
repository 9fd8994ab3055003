#pragma once
#include "gui/KineticScrollBase.h"

// The page scroller: page i sits at offset i * `PageWidth`. While steady or coasting the offset
// eases towards the current page by `Sensetivity`; a drag moves it and picks the nearest page
// (halfway goes to the higher one); a flick (the finger lifted in a frame after it moved) turns one
// page in the drag's direction. The page stays within 0..`PagesCount` - 1.
class KineticPageScroll : public KineticScrollBase {
public:
    // ---- designer-set ----
    int PagesCount = 1;
    float PageWidth = 1.0f;
    int CurrentPage = 0;

    static void Describe(engine::TypeBuilder& b);

protected:
    void OnSteady() override { EaseToPage(); }
    void OnAuto() override { EaseToPage(); }
    void OnManual(int nID) override;
    void EaseToPage();

    bool m_bLastMoved = false;
};
