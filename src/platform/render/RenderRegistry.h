#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hideout {

class Camera;
class Light;
class OffScreenIndicator;
class ParticleSystem;
class Renderer;
class TextMesh;
class VirtualCamera;

/// The engine's lists of the drawing components that are live (enabled on an active object),
/// kept by the components themselves as they are enabled and disabled, so nothing that draws or
/// picks a camera ever walks every object of the scene. Made on first use (an engine subsystem).
class RenderRegistry {
public:
    /// The current engine's registry, made on first use. @warning Needs a live Engine.
    static RenderRegistry& Get();
    /// The current engine's registry if one was made, else nullptr.
    static RenderRegistry* Find();

    /// Each list in the order its members were enabled.
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    std::vector<Camera*> cameras;
    std::vector<VirtualCamera*> virtualCameras;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TextMesh*> textMeshes;
    std::vector<OffScreenIndicator*> offScreenIndicators;

    /// A number larger than every one handed out before; virtual cameras use it to tell which
    /// of two equal priorities came last.
    uint64_t NextStamp() { return ++_stamp; }

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }

private:
    uint64_t _stamp = 0;
};

}  // namespace hideout
