#pragma once
#include "engine/core/Component.h"
#include "foundation/Delegate.h"

// Base of the show and hide transitions a dialog delegates its visibility to (and that the HUD and
// menus drive directly). `Visible(bool)` starts an animated show or hide; `SetVisible(bool)` jumps
// to shown or hidden without animation and without callbacks. The base itself does nothing: it is
// always visible and fully shown.
class DialogInOut : public engine::Component {
public:
    using delegateInOutEnd = Delegate<>;

    // Raised when showing has ended (fully shown) and when hiding has ended (fully hidden).
    delegateInOutEnd _EvShowingEnd;
    delegateInOutEnd _EvHidingEnd;

    virtual bool Visible() const { return true; }
    virtual void Visible(bool /*bVisible*/) {}
    // Fully shown.
    virtual bool IsActive() const { return true; }
    // The base writes "Metoda niezdefiniowana" to the log.
    virtual void Reset();
    // Jumps to shown (true) or hidden (false) at once, raising no callback.
    virtual void SetVisible(bool /*bVisible*/) {}
};
