#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Material.h"

namespace hideout {

/// The pixels of the procedural textures: square RGBA tiles that repeat seamlessly, made on
/// first request and kept for the life of the process (the renderer uploads each once).
class ProceduralTexture {
public:
    /// Side of every tile in pixels.
    static constexpr int kSize = 128;
    /// Number of kinds, None included; the renderer keeps them as layers in this order.
    static constexpr int kKindCount = 6;

    /// kSize * kSize * 4 bytes, rows from v = 0 up. None is plain white.
    static const std::vector<uint8_t>& Pixels(TextureKind kind);
};

}  // namespace hideout
