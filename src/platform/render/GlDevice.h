#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/FramePacket.h"

namespace hideout {

/// The OpenGL 3.3 side of drawing: shaders, the texture layers, uploaded meshes and the
/// per-frame buffers. Lives only while a window's context is current; RenderSystem makes and
/// drops it. Static meshes are uploaded once, on first use; each frame uploads only the
/// instance list and the ground triangles, and draws one call per mesh in use.
class GlDevice {
public:
    /// Compiles the shaders and uploads the textures; nullptr with `error` set on failure.
    /// @warning Needs a current GL 3.3 core context.
    static std::unique_ptr<GlDevice> Create(std::string& error);
    ~GlDevice();
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    /// Clears the bound framebuffer (`width` x `height` pixels) and draws `packet` into it.
    void Render(const FramePacket& packet, int width, int height);

    /// Meshes uploaded so far and still kept.
    size_t meshCount() const { return _meshes.size(); }
    /// Draw calls of the last Render.
    int drawCalls() const { return _drawCalls; }

private:
    struct GpuMesh {
        uint32_t vao = 0;
        uint32_t vertexBuffer = 0;
        uint32_t indexBuffer = 0;
        int indexCount = 0;
        int64_t lastUsed = 0;
    };
    GlDevice() = default;
    bool Init(std::string& error);
    GpuMesh& Upload(const Mesh& mesh);
    void DrawBatches(const std::vector<FramePacket::Batch>& batches);
    void ForgetStaleMeshes();

    uint32_t _litProgram = 0;
    uint32_t _groundProgram = 0;
    uint32_t _textures = 0;
    uint32_t _instanceBuffer = 0;
    size_t _instanceCapacity = 0;
    uint32_t _groundVao = 0;
    uint32_t _groundBuffer = 0;
    size_t _groundCapacity = 0;
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    int64_t _frame = 0;
    int _drawCalls = 0;

    // Uniform locations.
    int _litViewProj = -1, _litCamera = -1, _litToSun = -1, _litSun = -1, _litAmbient = -1,
        _litFog = -1, _litFogColor = -1, _litTextures = -1;
    int _groundViewProj = -1, _groundCamera = -1, _groundFog = -1, _groundFogColor = -1;
};

}  // namespace hideout
