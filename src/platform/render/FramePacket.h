#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CharacterFigure.h"
#include "platform/render/Mesh.h"
#include "platform/render/OffScreenIndicator.h"

namespace hideout {

class Camera;
class Light;
class MeshRenderer;

/// Everything one frame draws, gathered on the CPU from the live components, so the GPU side
/// only uploads and draws. Building it needs no window: headless runs and benchmarks can
/// build it to measure the preparation alone.
struct FramePacket {
    /// One drawn copy of a mesh: its placement and how it looks, laid out as the GPU reads
    /// it.
    struct Instance {
        /// Local to world, column by column.
        Matrix4x4 model{1.0f};
        Vector4 color{1.0f};
        /// Tiling in x, y and offset in z, w.
        Vector4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
        /// x: texture layer (TextureKind), y: 1 for mesh mapping (0 world), z: emission.
        Vector4 params{0.0f};
    };
    /// A run of instances of one mesh.
    struct Batch {
        const Mesh* mesh = nullptr;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    /// A corner of the flat see-through shapes on the ground: sight fans and blob shadows.
    struct GroundVertex {
        Vector3 position{0.0f};
        Vector4 color{0.0f};
    };
    /// A world label, already placed on the screen.
    struct Label {
        /// Centre, in pixels from the top-left corner (as the UI draws).
        Vector2 center{0.0f};
        /// Line height in pixels.
        float pixelSize = 0.0f;
        Vector4 color{1.0f};
        std::string text;
        bool bold = true;
        bool outline = true;
        /// The layout must show it (TextMesh::keep).
        bool keep = false;
    };
    /// An off-screen indicator's mark, already placed on the screen.
    struct Indicator {
        OffScreenIndicator::Placement place;
        /// The box's side when on screen, the arrow's length when not. Pixels.
        float size = 0.0f;
        Vector4 color{1.0f};
        bool box = true;
        bool arrow = true;
        /// The distance, or empty when the indicator shows none.
        std::string text;
    };

    /// Whether a main camera exists; without one only the background and the UI are drawn.
    bool hasCamera = false;
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 cameraPosition{0.0f};
    Vector4 background{0.0f, 0.0f, 0.0f, 1.0f};

    /// Unit vector from surfaces towards the sun.
    Vector3 toSun{0.0f, 1.0f, 0.0f};
    /// The sun's colour times its intensity.
    Vector3 sunColor{1.0f};
    Vector3 ambient{0.4f};
    bool fog = false;
    Vector3 fogColor{0.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    /// Solid instances first, then see-through ones (which are sorted far to near); each
    /// range cut into batches of one mesh.
    std::vector<Instance> instances;
    std::vector<Batch> opaqueBatches;
    std::vector<Batch> translucentBatches;
    /// Three per triangle, blob shadows first, then fans.
    std::vector<GroundVertex> ground;
    std::vector<Label> labels;
    std::vector<Indicator> indicators;

    /// The lines from the camera to what its shot follows (its feet, middle and head) and to
    /// a companion framed with it: a mesh marked to fade when in the way, and across one of
    /// them, is drawn faded.
    struct Sightlines {
        Vector3 eye{0.0f};
        Vector3 ends[4]{};
        int count = 0;

        /// The lines of `camera`'s active shot now; none when it follows nothing.
        static Sightlines Of(const Camera& camera);
        /// Whether `mesh`, placed by `world`, lies across one of the lines.
        bool Cross(const Mesh& mesh, const Matrix4x4& world) const;
        /// Whether `renderer` is drawn faded this frame for standing in the way.
        bool Fades(const MeshRenderer& renderer) const;
    };

    /// Fills the packet from the current engine's live components and the screen size.
    /// Keeps the lists' storage, so a steady scene builds without allocating.
    /// @warning Needs a live Engine; mesh pointers are valid until objects are destroyed.
    void Build();

private:
    struct Bucket {
        const Mesh* mesh = nullptr;
        std::vector<Instance> items;
    };
    struct Sorted {
        float distance;
        const Mesh* mesh;
        Instance instance;
    };
    void Add(const Mesh& mesh, const Instance& instance, bool translucent);
    bool InView(const Mesh& mesh, const Matrix4x4& model) const;
    void AddFan(const Light& light, const Vector3& apex, const Vector3& forward);
    void AddShadow(const Vector3& center, float radius, float opacity);

    // The camera's six clip planes (inward normals, unit length), for leaving out what
    // cannot reach the screen.
    Vector4 _frustum[6];
    std::vector<Bucket> _buckets;
    std::vector<Sorted> _sorted;
    std::vector<CharacterFigure::Piece> _pieces;
    // Reach of each edge ray of the fan being built; kept to save an allocation per fan.
    std::vector<float> _fanReach;
};

}  // namespace hideout
