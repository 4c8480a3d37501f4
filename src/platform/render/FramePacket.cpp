#include "platform/render/FramePacket.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/LabelLayout.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace hideout {

namespace {

// Flat shapes float this far above the floor so they never fight it for depth.
constexpr float kShadowLift = 0.012f;
constexpr float kFanLift = 0.025f;
// A solid whose top is this close to the ground height is part of the floor.
constexpr float kFloorTop = 0.05f;
// Labels smaller than this cannot be read and are left out.
constexpr float kMinLabelPixels = 4.0f;
// An indicator's box frames a standing character with room to spare.
constexpr float kIndicatorBoxWorld = 2.2f;

// How much of a wall in the camera's way still shows: enough to see where it stands.
constexpr float kInTheWayAlpha = 0.28f;
// A wall in the way hides the followed target's feet before its middle, and a tall figure's
// head before either: all three are watched.
constexpr float kFocusHeight = 1.0f;
constexpr float kFeetHeight = 0.25f;

// Where distances to marked objects are measured from: the player the camera follows, so
// the number does not grow with the camera's height.
Vector3 DistanceOrigin(const Camera& camera) {
    if (const CameraBrain* brain = camera.GetComponent<CameraBrain>()) {
        if (const VirtualCamera* shot = brain->ActiveVirtualCamera()) {
            if (const Transform* target = shot->follow.Get()) return target->position();
        }
    }
    return camera.transform().position();
}

// The second subject the shot frames with its target, if it frames one now.
const Transform* FramedCompanion(const Camera& camera) {
    const CameraBrain* brain = camera.GetComponent<CameraBrain>();
    const VirtualCamera* shot = brain ? brain->ActiveVirtualCamera() : nullptr;
    return shot && shot->companionShare() > 0.5f ? shot->companion.Get() : nullptr;
}

}  // namespace

FramePacket::Sightlines FramePacket::Sightlines::Of(const Camera& camera) {
    Sightlines lines;
    lines.eye = camera.transform().position();
    const Vector3 followed = DistanceOrigin(camera);
    if (glm::length(followed - lines.eye) <= 1e-3f) return lines;
    const CameraBrain* brain = camera.GetComponent<CameraBrain>();
    const VirtualCamera* shot = brain ? brain->ActiveVirtualCamera() : nullptr;
    const float head = shot ? std::max(shot->targetHeight, kFocusHeight) : kFocusHeight;
    for (const float h : {kFeetHeight, kFocusHeight, head}) {
        lines.ends[lines.count++] = followed + Vector3(0.0f, h, 0.0f);
    }
    if (const Transform* companion = FramedCompanion(camera)) {
        lines.ends[lines.count++] = companion->position() + Vector3(0.0f, kFocusHeight, 0.0f);
    }
    return lines;
}

bool FramePacket::Sightlines::Cross(const Mesh& mesh, const Matrix4x4& world) const {
    if (count == 0) return false;
    const Matrix4x4 toLocal = glm::inverse(world);
    const Vector3 a(toLocal * Vector4(eye, 1.0f));
    for (int i = 0; i < count; ++i) {
        const Vector3 b(toLocal * Vector4(ends[i], 1.0f));
        if (Math::SegmentMeetsBox(a, b, mesh.boundsMin(), mesh.boundsMax())) return true;
    }
    return false;
}

bool FramePacket::Sightlines::Fades(const MeshRenderer& renderer) const {
    return renderer.fadeWhenInTheWay &&
           Cross(renderer.drawnMesh(), renderer.transform().localToWorldMatrix());
}

namespace {

const Material& DefaultMaterial() {
    static const Material material(Vector4(0.8f, 0.8f, 0.8f, 1.0f));
    return material;
}

FramePacket::Instance MakeInstance(const Matrix4x4& model, const Material& m,
                                   bool forceMeshMapping = false) {
    FramePacket::Instance i;
    i.model = model;
    i.color = m.color;
    i.uvTransform = Vector4(m.mainTextureScale, m.mainTextureOffset);
    const bool meshMapping = forceMeshMapping || m.textureMapping == TextureMapping::Mesh;
    i.params = Vector4(static_cast<float>(m.texture), meshMapping ? 1.0f : 0.0f,
                       Math::Clamp01(m.emission), 0.0f);
    return i;
}

FramePacket::Instance PlainInstance(const Matrix4x4& model, const Vector4& color, float emission) {
    FramePacket::Instance i;
    i.model = model;
    i.color = color;
    i.params = Vector4(0.0f, 1.0f, emission, 0.0f);
    return i;
}

}  // namespace

bool FramePacket::InView(const Mesh& mesh, const Matrix4x4& model) const {
    // A sphere round the mesh's box, as placed: loose, but one test per plane.
    const Vector3 centre(model * Vector4((mesh.boundsMin() + mesh.boundsMax()) * 0.5f, 1.0f));
    const float stretch = std::sqrt(std::max({glm::dot(Vector3(model[0]), Vector3(model[0])),
                                              glm::dot(Vector3(model[1]), Vector3(model[1])),
                                              glm::dot(Vector3(model[2]), Vector3(model[2]))}));
    const float radius = glm::length(mesh.boundsMax() - mesh.boundsMin()) * 0.5f * stretch;
    for (const Vector4& plane : _frustum) {
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius) return false;
    }
    return true;
}

void FramePacket::Add(const Mesh& mesh, const Instance& instance, bool translucent) {
    // Off-screen copies still cost the software renderer their vertices and clipping.
    if (!InView(mesh, instance.model)) return;
    if (translucent) {
        const Vector3 at(instance.model[3]);
        _sorted.push_back({glm::length(at - cameraPosition), &mesh, instance});
        return;
    }
    for (Bucket& b : _buckets) {
        if (b.mesh == &mesh) {
            b.items.push_back(instance);
            return;
        }
    }
    // Buckets outlive frames: reuse an emptied one before growing the list.
    for (Bucket& b : _buckets) {
        if (b.items.empty()) {
            b.mesh = &mesh;
            b.items.push_back(instance);
            return;
        }
    }
    _buckets.push_back({&mesh, {instance}});
}

void FramePacket::AddShadow(const Vector3& center, float radius, float opacity) {
    constexpr int kSegments = 16;
    const Vector4 inner(0.05f, 0.07f, 0.12f, opacity);
    const Vector4 outer(0.05f, 0.07f, 0.12f, 0.0f);
    const Vector3 c(center.x, center.y + kShadowLift, center.z);
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2.0f * Math::PI * i / kSegments;
        const float a1 = 2.0f * Math::PI * (i + 1) / kSegments;
        ground.push_back({c, inner});
        ground.push_back({c + Vector3(std::cos(a0), 0, std::sin(a0)) * radius, outer});
        ground.push_back({c + Vector3(std::cos(a1), 0, std::sin(a1)) * radius, outer});
    }
}

void FramePacket::AddFan(const Light& light, const Vector3& apex, const Vector3& forward) {
    const float range = light.range;
    const float angle = std::clamp(light.spotAngle, 1.0f, 360.0f);
    const float opacity = Math::Clamp01(light.fanOpacity);
    const float heading = std::atan2(forward.x, forward.z);
    const float half = angle * 0.5f * Math::Deg2Rad;
    // A cut fan needs a ray every couple of degrees for its edge along a wall to read as a
    // line; a whole one is a smooth arc at a coarser step.
    const float step = light.fanReach ? 2.0f : 4.0f;
    const int segments = std::max(6, static_cast<int>(std::ceil(angle / step)));
    const Vector3 rgb(light.color);
    // Strongest near the seeker, fading towards the edge, with a bright rim that marks
    // exactly how far the sight reaches.
    const Vector4 nearColor(rgb, opacity);
    const Vector4 farColor(rgb, opacity * 0.55f);
    const Vector4 rimColor(rgb, std::min(1.0f, opacity * 1.8f));
    const float rimWidth = range * 0.06f;
    const Vector3 eye = light.transform().position();
    _fanReach.resize(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        const float a = heading - half + 2.0f * half * i / segments;
        const Vector3 dir(std::sin(a), 0.0f, std::cos(a));
        _fanReach[i] =
            light.fanReach ? std::clamp(light.fanReach(eye, dir, range), 0.0f, range) : range;
    }
    auto at = [&](int i, float r) {
        const float a = heading - half + 2.0f * half * i / segments;
        return apex + Vector3(std::sin(a), 0.0f, std::cos(a)) * r;
    };
    const bool striped = light.fanStriped && light.fanStriped();
    // Wedges of about six degrees, so the stripes read at phone size.
    const int stripe = std::max(1, static_cast<int>(std::round(6.0f / (angle / segments))));
    const Vector4 faintNear(rgb, opacity * 0.2f);
    const Vector4 faintFar(rgb, opacity * 0.12f);
    for (int i = 0; i < segments; ++i) {
        const float r0 = _fanReach[i];
        const float r1 = _fanReach[i + 1];
        const bool faint = striped && (i / stripe) % 2 == 1;
        // The rim follows the cut edge too: where a wall stops the view, the edge says so.
        const float in0 = std::max(0.0f, r0 - rimWidth);
        const float in1 = std::max(0.0f, r1 - rimWidth);
        ground.push_back({apex, faint ? faintNear : nearColor});
        ground.push_back({at(i, in0), faint ? faintFar : farColor});
        ground.push_back({at(i + 1, in1), faint ? faintFar : farColor});
        ground.push_back({at(i, in0), rimColor});
        ground.push_back({at(i, r0), rimColor});
        ground.push_back({at(i + 1, r1), rimColor});
        ground.push_back({at(i, in0), rimColor});
        ground.push_back({at(i + 1, r1), rimColor});
        ground.push_back({at(i + 1, in1), rimColor});
    }
}

void FramePacket::Build() {
    for (Bucket& b : _buckets) b.items.clear();
    _sorted.clear();
    instances.clear();
    opaqueBatches.clear();
    translucentBatches.clear();
    ground.clear();
    labels.clear();
    indicators.clear();

    const RenderSettings& settings = RenderSettings::Get();
    ambient = Vector3(settings.ambientLight);
    fog = settings.fog;
    fogColor = Vector3(settings.fogColor);
    fogStart = settings.fogStartDistance;
    fogEnd = std::max(settings.fogEndDistance, settings.fogStartDistance + 1e-3f);

    const Camera* camera = Camera::main();
    hasCamera = camera != nullptr;
    if (!camera) return;
    view = camera->worldToCameraMatrix();
    projection = camera->projectionMatrix();
    cameraPosition = camera->transform().position();
    background = camera->backgroundColor;
    const Matrix4x4 clip = projection * view;
    for (int i = 0; i < 3; ++i) {
        const Vector4 row(clip[0][i], clip[1][i], clip[2][i], clip[3][i]);
        const Vector4 w(clip[0][3], clip[1][3], clip[2][3], clip[3][3]);
        _frustum[2 * i] = w + row;
        _frustum[2 * i + 1] = w - row;
    }
    for (Vector4& plane : _frustum) plane /= std::max(glm::length(Vector3(plane)), 1e-12f);

    if (const Light* sun = Light::Sun()) {
        toSun = -Math::Normalized(sun->transform().forward());
        sunColor = Vector3(sun->color) * std::max(0.0f, sun->intensity);
    } else {
        // No sun in the scene: light it from high over the viewer's shoulder, so it still
        // reads.
        toSun = Math::Normalized(Vector3(-0.3f, 1.0f, -0.4f));
        sunColor = Vector3(1.0f);
    }

    RenderRegistry& registry = RenderRegistry::Get();
    const float groundY = settings.groundHeight;

    // What the shot follows, and a companion it frames, looked at from the camera: walls
    // across those lines fade.
    const Sightlines sightlines = Sightlines::Of(*camera);

    for (Renderer* renderer : registry.renderers) {
        const Transform& t = renderer->transform();
        const Matrix4x4 world = t.localToWorldMatrix();
        const auto& slots = renderer->sharedMaterials();
        const Material& first = !slots.empty() && slots[0] ? *slots[0] : DefaultMaterial();

        if (auto* mesh = dynamic_cast<MeshRenderer*>(renderer)) {
            const Mesh& drawn = mesh->drawnMesh();
            Instance instance = MakeInstance(world, first);
            bool translucent = first.isTranslucent();
            if (mesh->fadeWhenInTheWay && sightlines.Cross(drawn, world)) {
                instance.color.a *= kInTheWayAlpha;
                translucent = true;
            }
            Add(drawn, instance, translucent);
            continue;
        }
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer);
        if (!skinned) continue;
        const Material& second = slots.size() > 1 && slots[1] ? *slots[1] : first;
        Vector4 limb = second.color;
        if (&second == &first) limb = Vector4(Vector3(first.color) * 0.72f, first.color.a);
        const CharacterPose& pose = skinned->pose();
        _pieces.clear();
        CharacterFigure::Build(pose, _pieces);
        for (const CharacterFigure::Piece& piece : _pieces) {
            const Mesh& m = *Mesh::Primitive(piece.mesh, piece.detail);
            const Matrix4x4 model = world * piece.local;
            switch (piece.paint) {
                case CharacterFigure::Paint::Body:
                    Add(m, MakeInstance(model, first, true), first.isTranslucent());
                    break;
                case CharacterFigure::Paint::Limb: {
                    Instance i = MakeInstance(model, second, true);
                    i.color = limb;
                    Add(m, i, limb.a < 0.999f);
                    break;
                }
                case CharacterFigure::Paint::EyeWhite:
                    Add(m, PlainInstance(model, skinned->eyeColor, 0.25f), false);
                    break;
                case CharacterFigure::Paint::Pupil:
                    Add(m, PlainInstance(model, skinned->pupilColor, 0.0f), false);
                    break;
            }
        }
        if (skinned->blobShadow && pose.lift > -0.3f) {
            const Vector3 feet = t.position();
            const float scale = std::abs(t.lossyScale().x);
            const float height = std::max(0.0f, feet.y + pose.lift * scale - groundY);
            const float opacity = 0.4f * Math::Clamp01(1.0f - height * 1.2f);
            if (opacity > 0.01f)
                AddShadow(Vector3(feet.x, groundY, feet.z), 0.46f * scale, opacity);
        }
    }

    for (const ParticleSystem* system : registry.particleSystems) {
        const bool dust = system->kind == ParticleKind::Dust;
        const bool confetti = system->kind == ParticleKind::Confetti;
        const float emission = system->kind == ParticleKind::Sparkles ? 1.0f
                               : confetti                             ? 0.35f
                                                                      : 0.15f;
        const Mesh& m =
            *Mesh::Primitive(dust ? PrimitiveType::Sphere : PrimitiveType::Box, MeshDetail::Low);
        for (const Particle& p : system->particles()) {
            const float s = system->DrawnSize(p);
            if (s <= 1e-4f) continue;
            const Vector4 color = system->DrawnColor(p);
            const Vector3 shape = confetti ? Vector3(s, s * 0.1f, s * 0.7f) : Vector3(s);
            const Matrix4x4 model = glm::translate(Matrix4x4(1.0f), p.position) *
                                    glm::mat4_cast(Math::AngleAxis(p.angle, p.axis)) *
                                    glm::scale(Matrix4x4(1.0f), shape);
            Add(m, PlainInstance(model, color, emission), color.a < 0.999f);
            if (system->castShadow && p.position.y > groundY) {
                AddShadow(Vector3(p.position.x, groundY, p.position.z), 0.6f * s, 0.35f * color.a);
            }
        }
    }

    // Solid things near to far, so the depth test throws away hidden pixels before they are
    // shaded: walls first (the big occluders), then the rest, the floor last of all.
    const Mesh* box = Mesh::Primitive(PrimitiveType::Box).get();
    const Mesh* plane = Mesh::Primitive(PrimitiveType::Plane).get();
    const Mesh* quad = Mesh::Primitive(PrimitiveType::Quad).get();
    auto rank = [&](const Bucket& b) {
        return b.mesh == box ? 0 : (b.mesh == plane || b.mesh == quad ? 2 : 1);
    };
    std::stable_sort(_buckets.begin(), _buckets.end(),
                     [&](const Bucket& a, const Bucket& b) { return rank(a) < rank(b); });
    const Vector3 eye = cameraPosition;
    for (Bucket& b : _buckets) {
        if (b.items.empty()) continue;
        // A deck is one long box under everything standing on it, so its middle can be
        // nearer than the walls on it: whatever tops out at the floor goes after the rest.
        const Vector3 centre = (b.mesh->boundsMin() + b.mesh->boundsMax()) * 0.5f;
        const Vector3 half = (b.mesh->boundsMax() - b.mesh->boundsMin()) * 0.5f;
        auto floor = [&](const Instance& i) {
            const float top = i.model[3].y + i.model[0].y * centre.x + i.model[1].y * centre.y +
                              i.model[2].y * centre.z + std::abs(i.model[0].y) * half.x +
                              std::abs(i.model[1].y) * half.y + std::abs(i.model[2].y) * half.z;
            return top <= groundY + kFloorTop;
        };
        auto nearer = [&](const Instance& x, const Instance& y) {
            const bool fx = floor(x);
            const bool fy = floor(y);
            if (fx != fy) return fy;
            const Vector3 dx = Vector3(x.model[3]) - eye;
            const Vector3 dy = Vector3(y.model[3]) - eye;
            return glm::dot(dx, dx) < glm::dot(dy, dy);
        };
        std::sort(b.items.begin(), b.items.end(), nearer);
        opaqueBatches.push_back({b.mesh, static_cast<uint32_t>(instances.size()),
                                 static_cast<uint32_t>(b.items.size())});
        instances.insert(instances.end(), b.items.begin(), b.items.end());
    }
    std::sort(_sorted.begin(), _sorted.end(),
              [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
    for (const Sorted& s : _sorted) {
        if (translucentBatches.empty() || translucentBatches.back().mesh != s.mesh) {
            translucentBatches.push_back({s.mesh, static_cast<uint32_t>(instances.size()), 0});
        }
        instances.push_back(s.instance);
        ++translucentBatches.back().count;
    }

    for (const Light* light : registry.lights) {
        if (light->type != LightType::Spot || light->range <= 0.0f) continue;
        const Transform& t = light->transform();
        Vector3 forward = t.forward();
        forward.y = 0.0f;
        if (glm::length(forward) < 1e-4f) {
            // Looking straight down: the fan points where the object's up axis points.
            forward = t.up();
            forward.y = 0.0f;
            if (glm::length(forward) < 1e-4f) continue;
        }
        const Vector3 p = t.position();
        AddFan(*light, Vector3(p.x, groundY + kFanLift, p.z), glm::normalize(forward));
    }

    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * Math::Deg2Rad);
    const float screenHeight = static_cast<float>(Screen::height());
    for (const TextMesh* label : registry.textMeshes) {
        if (label->text.empty() || label->color.a <= 0.0f) continue;
        const Vector3 s = camera->WorldToScreenPoint(label->transform().position());
        if (s.z <= camera->nearClipPlane) continue;
        const float pixels = label->characterSize * screenHeight / (2.0f * s.z * tanHalf);
        if (pixels < kMinLabelPixels) continue;
        labels.push_back({Vector2(s.x, screenHeight - s.y),
                          std::min(pixels, screenHeight * LabelLayout::kMaxLineShare), label->color,
                          label->text, label->bold, label->outline, label->keep});
    }

    if (registry.offScreenIndicators.empty()) return;
    const float screenWidth = static_cast<float>(Screen::width());
    const Vector2 screen(screenWidth, screenHeight);
    // Sized against the short side, so a phone held either way gets the same arrows.
    const float arrowPixels = 0.06f * std::min(screenWidth, screenHeight);
    const float margin = arrowPixels;
    const Vector3 origin = DistanceOrigin(*camera);
    for (const OffScreenIndicator* marker : registry.offScreenIndicators) {
        if (marker->color.a <= 0.0f) continue;
        const Vector3 aim = marker->transform().position() + marker->aimOffset;
        const Vector3 s = camera->WorldToScreenPoint(aim);
        Indicator& i = indicators.emplace_back();
        i.place = OffScreenIndicator::Place(s, screen, margin);
        i.size = i.place.onScreen ? std::clamp(kIndicatorBoxWorld * screenHeight /
                                                   (2.0f * std::max(s.z, 1e-3f) * tanHalf),
                                               arrowPixels, screenHeight * 0.4f)
                                  : arrowPixels;
        i.color = marker->color;
        i.box = marker->boxIndicator;
        i.arrow = marker->arrowIndicator;
        if (marker->distanceText) {
            i.text = OffScreenIndicator::DistanceText(
                glm::length(marker->transform().position() - origin));
        }
    }
}

}  // namespace hideout
