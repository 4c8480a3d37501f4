#pragma once

#include <cstdint>

namespace hideout {

/// Every layer: the default mask of queries and movers.
inline constexpr uint32_t kAllLayers = ~0u;

/// Masks over the 32 object layers, one bit per layer.
struct LayerMask {
    /// The mask with only `layer` in it; 0 for a layer outside 0..31.
    static constexpr uint32_t Bit(int layer) {
        return layer >= 0 && layer < 32 ? 1u << static_cast<unsigned>(layer) : 0u;
    }
    /// Whether `mask` lets objects on `layer` through.
    static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace hideout
