#include "engine/math/Keyframe.h"

namespace engine {

// Keyframe and WrapMode are plain values; this file keeps the one-file-pair layout.
static_assert(sizeof(Keyframe) == 4 * sizeof(float), "Keyframe is four floats");

} // namespace engine
