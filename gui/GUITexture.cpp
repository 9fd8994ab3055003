/*
 * Tests a screen point against the pixel rectangle, ignoring the point's z coordinate.
 */
#include "gui/GUITexture.h"

bool GUITexture::HitTest(const engine::Vector3& p) const {
    if (!isActiveAndEnabled()) return false;
    return p.x >= pixelInset.x && p.x <= pixelInset.x + pixelInset.z && p.y >= pixelInset.y &&
           p.y <= pixelInset.y + pixelInset.w;
}
