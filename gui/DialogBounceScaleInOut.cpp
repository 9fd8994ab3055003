/*
 * Adds the bounce curve to the fields the base describes.
 */
#include "gui/DialogBounceScaleInOut.h"

void DialogBounceScaleInOut::Describe(engine::TypeBuilder& b) {
    DialogScaleInOut::Describe(b);
    b.Field("_BounceAnim", &DialogBounceScaleInOut::_BounceAnim);
}
