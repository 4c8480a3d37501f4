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
        bool flatFaces = false;
        int64_t lastUsed = 0;
    };
    // One build of the lit shaders and where its uniforms are.
    struct LitProgram {
        uint32_t program = 0;
        int viewProj = -1, camera = -1, toSun = -1, sun = -1, ambient = -1, fog = -1, fogColor = -1,
            textures = -1;
    };
    GlDevice() = default;
    bool Init(std::string& error);
    GpuMesh& Upload(const Mesh& mesh);
    void DrawBatches(const std::vector<FramePacket::Batch>& batches);
    void ForgetStaleMeshes();

    // Per-pixel light for round meshes, per-corner light for flat-faced ones.
    LitProgram _smoothLit;
    LitProgram _flatLit;
    uint32_t _boundProgram = 0;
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
    int _groundViewProj = -1, _groundCamera = -1, _groundFog = -1, _groundFogColor = -1;
};

}  // namespace hideout
