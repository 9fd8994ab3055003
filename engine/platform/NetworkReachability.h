#pragma once

namespace engine {

// Whether the internet can be reached, and how.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

} // namespace engine
