#pragma once

class PowerUpStage;

// What the power-up manager needs of a HUD slot, the button that holds a caught item until the
// player fires it. A HUD component implements this beside its engine::Component base.
//
// The manager finds the slots at run time in the scene of the in-stage GUI root
// (GUICamera::instance, the "GUIpanel" scene): every component implementing this interface, in
// scene order (root objects in order, each object before its children, children in order), hidden
// ones included, since an empty slot hides its object. That order is the order in which slots
// fill. The manager never keeps a slot: it looks them up each time, so nothing dangles when the GUI
// scene unloads.
class PowerUpSlot {
public:
    virtual ~PowerUpSlot() = default;

    // The item waiting on the slot, or none: a slot without one is free. An implementation keeps
    // the item by handle, so a destroyed item reads as none.
    virtual PowerUpStage* ActivePowerUp() const = 0;
    // Holds the item and shows the slot with the item's picture; none empties and hides the slot.
    virtual void SetActivePowerUp(PowerUpStage* powerUp) = 0;
};
