/*
 * Turns a FramePacket into OpenGL 3.3 calls. Create runs Init, which builds two lit programs, one
 * ground program, the texture array and the buffers. Each Render then sets the uniforms, streams
 * the instances and draws opaque batches, translucent batches and ground triangles, in that order.
 * Meshes reach the GPU through Upload when a batch first names them; they are stamped with the
 * frame number, and ForgetStaleMeshes goes by that stamp. Every step, the destructor included,
 * needs the same GL context current.
 */
#include "platform/render/GlDevice.h"

// Has to stand before the GL headers, which declare the newer entry points as plain functions only
// when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "platform/render/ProceduralTexture.h"

namespace hideout {

namespace {

// Attribute slots shared by the mesh layout and the instance layout.
enum : GLuint {
    // These numbers must match the layout(location) values in kLitVertex. Upload walks
    // kModel..kParams as one unbroken range, so a new per-instance slot has to lie inside it.
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kModel = 3,  // four columns: 3..6
    kColor = 7,
    kUvTransform = 8,
    kParams = 9,
};

// A mesh a renderer stopped using for this many frames is dropped from the GPU.
constexpr int64_t kStaleFrames = 600;

// The lit shaders come in two builds. With FLAT_FACES the light is worked out per corner:
// exact for meshes whose triangles each have one normal (boxes, planes, quads), and it takes
// the normal, the lighting and the emission off every pixel, which is what a software
// renderer pays most for. Round meshes keep per-pixel light for their smooth shading.
const char* kVersion = "#version 330 core\n";
// Kept apart from kVersion because GLSL wants #version first; the define goes between that line
// and the shader body.
const char* kFlatFaces = "#define FLAT_FACES 1\n";

// Has no #version of its own, since Init puts kVersion in front. iUvTransform holds the scale in
// xy and the offset in zw; iParams holds the texture layer in x, the choice of mesh UVs (0.5 or
// more) over world mapping in y, and the emission in z. For the normal, take scale (2, 1, 1) and
// normal direction (1, 1, 0): dividing by (4, 1, 1) and multiplying by the matrix gives (0.5, 1,
// 0), which is perpendicular to the stretched surface again.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
layout(location = 9) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
flat out float vLayer;
#ifdef FLAT_FACES
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
// The colour with the light and the glow already in it.
out vec4 vTint;
#else
out vec3 vNormal;
out vec4 vColor;
flat out float vEmission;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Every placement is a rotation times a scale, so dividing by the squared scale of each
    // axis gives the true normal without inverting a matrix per vertex.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-12))));
    vec2 uv = aUv;
    if (iParams.y < 0.5) {
        // World mapping: project onto the plane the surface faces most; a tile is 2 units.
        vec3 a = abs(n);
        uv = (a.y >= a.x && a.y >= a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
        uv *= 0.5;
    }
    vUv = uv * iUvTransform.xy + iUvTransform.zw;
    vWorld = world.xyz;
    vLayer = iParams.x;
#ifdef FLAT_FACES
    // The same half-lambert as the per-pixel build below; see there.
    float wrap = dot(n, uToSun) * 0.5 + 0.5;
    wrap *= wrap;
    vec3 sky = uAmbient * (0.85 + 0.15 * n.y);
    vec3 light = mix(mix(sky, uSun, wrap), vec3(1.0), iParams.z);
    vTint = vec4(iColor.rgb * light, iColor.a);
#else
    vNormal = n;
    vColor = iColor;
    vEmission = iParams.z;
#endif
    gl_Position = uViewProj * world;
}
)";

// Its inputs must match the vertex outputs of the same build, so both stages get the same define.
// Squared half-lambert turns a dot of 1 into 1, 0 into 0.25 and -1 into 0, where only the ambient
// part is left. With fog from 20 to 60, a point at distance 30 keeps (60 - 30) / 40 = 0.75 of its
// own colour.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec2 vUv;
flat in float vLayer;
uniform sampler2DArray uTextures;
uniform vec3 uCamera;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
#ifdef FLAT_FACES
in vec4 vTint;
#else
in vec3 vNormal;
in vec4 vColor;
flat in float vEmission;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
#endif
out vec4 oColor;
void main() {
    // Layer 0 is plain white: sampling it for untextured surfaces costs no more than the
    // branch did on a renderer that runs both sides of it.
    vec4 texel = texture(uTextures, vec3(vUv, vLayer));
#ifdef FLAT_FACES
    vec3 rgb = vTint.rgb * texel.rgb;
    float alpha = vTint.a * texel.a;
#else
    // Back faces are culled in every pass that uses this shader, so the normal needs no flip.
    vec3 n = normalize(vNormal);
    vec4 albedo = vColor * texel;
    // Half-lambert, squared: faces turned from the sun still show their shape, never black.
    float wrap = dot(n, uToSun) * 0.5 + 0.5;
    wrap *= wrap;
    vec3 sky = uAmbient * (0.85 + 0.15 * n.y);
    vec3 light = mix(sky, uSun, wrap);
    vec3 rgb = mix(albedo.rgb * light, albedo.rgb, vEmission);
    float alpha = albedo.a;
#endif
    if (uFog.z > 0.5) {
        float d = length(vWorld - uCamera);
        rgb = mix(uFogColor, rgb, clamp((uFog.y - d) / (uFog.y - uFog.x), 0.0, 1.0));
    }
    oColor = vec4(rgb, alpha);
}
)";

// Positions arrive in world space already, so there is no model matrix.
const char* kGroundVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Fog lowers the alpha here, so a distant triangle fades out and leaves the picture beneath it.
// With fog from 20 to 60, alpha 0.4 at distance 50 becomes 0.4 * 0.25 = 0.1.
const char* kGroundFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCamera;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uFog.z > 0.5) {
        float d = length(vWorld - uCamera);
        c.a *= clamp((uFog.y - d) / (uFog.y - uFog.x), 0.0, 1.0);
    }
    oColor = c;
}
)";

// GL joins the sources in order into one text; each must end in a null character because no
// lengths are passed. Returns 0 on failure and writes `error` only then.
GLuint CompileShader(GLenum type, std::initializer_list<const char*> sources, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), std::data(sources), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL writes at most this many bytes, terminator included, so a longer message is cut off.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The caller owns the program returned. A result of 0 means `error` is set and nothing made here
// is left behind.
GLuint LinkProgram(std::initializer_list<const char*> vertex,
                   std::initializer_list<const char*> fragment, std::string& error) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it together with the program, so the
    // failure path below needs no further cleanup.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset,
// hence the cast.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Grows (never shrinks) a stream buffer and fills it; orphaning the old storage lets the
// driver keep drawing from it while we write the new frame.
void Stream(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    // `capacity` must be the one kept for this very buffer, as it is the only record of its size.
    glBindBuffer(target, buffer);
    // At least doubling keeps growth rare: from 1000, a need of 1200 gives 2000, while a need of
    // 5000 gives 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Runs on every call, even when the data would fit, because a fresh allocation is what
    // detaches the old storage. Beyond `bytes` the contents are undefined.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

// When Init fails, the unique_ptr destroys the half-built device, and the destructor frees
// whatever handles were already made.
std::unique_ptr<GlDevice> GlDevice::Create(std::string& error) {
    std::unique_ptr<GlDevice> device(new GlDevice());
    if (!device->Init(error)) return nullptr;
    return device;
}

bool GlDevice::Init(std::string& error) {
    for (const bool flat : {false, true}) {
        LitProgram& lit = flat ? _flatLit : _smoothLit;
        const char* define = flat ? kFlatFaces : "";
        lit.program =
            LinkProgram({kVersion, define, kLitVertex}, {kVersion, define, kLitFragment}, error);
        if (!lit.program) return false;
        // A uniform that is not active in the linked program gives -1, which the glUniform calls
        // silently ignore.
        lit.viewProj = glGetUniformLocation(lit.program, "uViewProj");
        lit.camera = glGetUniformLocation(lit.program, "uCamera");
        lit.toSun = glGetUniformLocation(lit.program, "uToSun");
        lit.sun = glGetUniformLocation(lit.program, "uSun");
        lit.ambient = glGetUniformLocation(lit.program, "uAmbient");
        lit.fog = glGetUniformLocation(lit.program, "uFog");
        lit.fogColor = glGetUniformLocation(lit.program, "uFogColor");
        lit.textures = glGetUniformLocation(lit.program, "uTextures");
    }
    _groundProgram = LinkProgram({kGroundVertex}, {kGroundFragment}, error);
    if (!_groundProgram) return false;

    _groundViewProj = glGetUniformLocation(_groundProgram, "uViewProj");
    _groundCamera = glGetUniformLocation(_groundProgram, "uCamera");
    _groundFog = glGetUniformLocation(_groundProgram, "uFog");
    _groundFogColor = glGetUniformLocation(_groundProgram, "uFogColor");

    // Every procedural texture is one layer of an array, so a single draw covers all kinds.
    constexpr int N = ProceduralTexture::kSize;
    glGenTextures(1, &_textures);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _textures);
    // Null pixels only reserve the storage for all layers; the loop fills them one by one.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, N, N, ProceduralTexture::kKindCount, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    for (int k = 0; k < ProceduralTexture::kKindCount; ++k) {
        // The layer number is the TextureKind value, so reordering that enum moves the layers.
        // Kind 0 has to stay white, because untextured surfaces sample layer 0.
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, k, N, N, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        ProceduralTexture::Pixels(static_cast<TextureKind>(k)).data());
    }
    // Must follow the loop, since the smaller levels are computed from the level 0 pixels. The
    // minifying filter below needs the full chain.
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // One mip level per lookup: half the texture work of trilinear filtering, and the
    // patterns are soft enough not to show the step between levels.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // World mapping yields coordinates far outside 0..1: at world x = 7, u is 3.5 before the
    // instance's own transform, the middle of a tile.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenBuffers(1, &_instanceBuffer);
    glGenVertexArrays(1, &_groundVao);
    glGenBuffers(1, &_groundBuffer);
    glBindVertexArray(_groundVao);
    glBindBuffer(GL_ARRAY_BUFFER, _groundBuffer);
    using G = FramePacket::GroundVertex;
    glEnableVertexAttribArray(0);
    // The vertex array records which buffer is bound at this call. Stream may later replace that
    // buffer's storage, but its name stays, so this setup is needed only once.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(G), Offset(offsetof(G, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(G), Offset(offsetof(G, color)));
    glBindVertexArray(0);

    // GL errors stay pending until read, so one check here covers the calls above.
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(status) + " while setting up drawing";
        return false;
    }
    return true;
}

// Handles start at 0, so the tests skip whatever Init did not get to.
GlDevice::~GlDevice() {
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    }
    if (_groundVao) glDeleteVertexArrays(1, &_groundVao);
    if (_groundBuffer) glDeleteBuffers(1, &_groundBuffer);
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_textures) glDeleteTextures(1, &_textures);
    if (_smoothLit.program) glDeleteProgram(_smoothLit.program);
    if (_flatLit.program) glDeleteProgram(_flatLit.program);
    if (_groundProgram) glDeleteProgram(_groundProgram);
}

// Finds the GPU copy by mesh id, so new contents under an old id would not be uploaded. The
// reference stays valid while other meshes are added, because unordered_map never moves its
// elements; it ends when ForgetStaleMeshes erases the entry.
GlDevice::GpuMesh& GlDevice::Upload(const Mesh& mesh) {
    auto it = _meshes.find(mesh.id());
    if (it != _meshes.end()) {
        it->second.lastUsed = _frame;
        return it->second;
    }
    GpuMesh m;
    m.indexCount = static_cast<int>(mesh.indices().size());
    m.flatFaces = mesh.flatFaces();
    m.lastUsed = _frame;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertexBuffer);
    glGenBuffers(1, &m.indexBuffer);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, uv)));
    // The index buffer binding belongs to the vertex array, so it is made while m.vao is bound and
    // left alone until that is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    // A divisor of 1 advances these slots once per instance instead of once per vertex. Their
    // pointers depend on the batch, so DrawBatches sets them before each draw.
    for (GLuint slot = kModel; slot <= kParams; ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
    return _meshes.emplace(mesh.id(), m).first->second;
}

// Relies on Render having set the uniforms, the texture and _boundProgram. Batches are drawn in
// the order given, which matters once blending is on.
void GlDevice::DrawBatches(const std::vector<FramePacket::Batch>& batches) {
    using I = FramePacket::Instance;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    for (const FramePacket::Batch& batch : batches) {
        GpuMesh& m = Upload(*batch.mesh);
        const uint32_t program = m.flatFaces ? _flatLit.program : _smoothLit.program;
        // Neighbouring batches of the same build skip the program switch.
        if (program != _boundProgram) {
            glUseProgram(program);
            _boundProgram = program;
        }
        glBindVertexArray(m.vao);
        // GL 3.3 has no base instance: point the instance attributes at the batch instead.
        const size_t base = static_cast<size_t>(batch.first) * sizeof(I);
        // A matrix attribute takes four slots of one column each: column 2 goes to slot 5, two
        // Vector4 sizes into the model.
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                                  Offset(base + offsetof(I, model) + column * sizeof(Vector4)));
        }
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                              Offset(base + offsetof(I, color)));
        glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                              Offset(base + offsetof(I, uvTransform)));
        glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, sizeof(I),
                              Offset(base + offsetof(I, params)));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++_drawCalls;
    }
}

void GlDevice::ForgetStaleMeshes() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // A mesh last used in frame 100 is 500 frames old at the sweep in frame 600 and stays; the
        // sweep in frame 720 finds 620 and drops it. If it is needed again, Upload makes a new
        // copy.
        if (_frame - it->second.lastUsed > kStaleFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertexBuffer);
            glDeleteBuffers(1, &it->second.indexBuffer);
            // GpuMesh has no destructor, so its GL objects must be deleted before this. Erasing
            // invalidates the iterator, so the loop goes on from the one returned.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlDevice::Render(const FramePacket& packet, int width, int height) {
    // Raised before any drawing so that Upload stamps meshes with the current frame.
    ++_frame;
    // Reset ahead of the early return, so a frame without a camera reports 0 calls.
    _drawCalls = 0;
    glViewport(0, 0, width, height);
    const Vector4& bg = packet.background;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask: with writes off, the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!packet.hasCamera) return;

    // The view applies first, then the projection, matching uViewProj * world in the shaders.
    const Matrix4x4 viewProj = packet.projection * packet.view;
    const Vector3 fog(packet.fogStart, packet.fogEnd, packet.fog ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (the world's forward is +z, GL looks down -z), which turns the
    // meshes' counter-clockwise faces clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // Uniform values are stored per program and written to the one in use, so each build needs its
    // own full set.
    for (const LitProgram* lit : {&_smoothLit, &_flatLit}) {
        glUseProgram(lit->program);
        glUniformMatrix4fv(lit->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(lit->camera, 1, glm::value_ptr(packet.cameraPosition));
        glUniform3fv(lit->toSun, 1, glm::value_ptr(packet.toSun));
        glUniform3fv(lit->sun, 1, glm::value_ptr(packet.sunColor));
        glUniform3fv(lit->ambient, 1, glm::value_ptr(packet.ambient));
        glUniform3fv(lit->fog, 1, glm::value_ptr(fog));
        glUniform3fv(lit->fogColor, 1, glm::value_ptr(packet.fogColor));
        // A sampler takes the texture unit's number, not the texture's name; 0 matches GL_TEXTURE0
        // below.
        glUniform1i(lit->textures, 0);
    }
    // Must name the last program of the loop above. Otherwise DrawBatches could skip a switch it
    // needs and draw with the wrong build.
    _boundProgram = _flatLit.program;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, _textures);

    // One upload serves both the opaque and the translucent pass, so it comes before either.
    Stream(GL_ARRAY_BUFFER, _instanceBuffer, _instanceCapacity, packet.instances.data(),
           packet.instances.size() * sizeof(FramePacket::Instance));
    DrawBatches(packet.opaqueBatches);

    // Everything see-through blends over the solid picture without hiding what is behind.
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target stays solid: 0.35 drawn over 1 gives 0.35 + 0.65 =
    // 1, where the colour factors would give about 0.77.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so solid objects still hide translucent ones behind them;
    // translucent ones do not hide each other.
    glDepthMask(GL_FALSE);

    if (!packet.translucentBatches.empty()) {
        DrawBatches(packet.translucentBatches);
    }

    // Fans and shadows go last so they also show on see-through water.
    if (!packet.ground.empty()) {
        // Ground triangles show whichever way they wind.
        glDisable(GL_CULL_FACE);
        glUseProgram(_groundProgram);
        glUniformMatrix4fv(_groundViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(_groundCamera, 1, glm::value_ptr(packet.cameraPosition));
        glUniform3fv(_groundFog, 1, glm::value_ptr(fog));
        glUniform3fv(_groundFogColor, 1, glm::value_ptr(packet.fogColor));
        glBindVertexArray(_groundVao);
        Stream(GL_ARRAY_BUFFER, _groundBuffer, _groundCapacity, packet.ground.data(),
               packet.ground.size() * sizeof(FramePacket::GroundVertex));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(packet.ground.size()));
        ++_drawCalls;
        glEnable(GL_CULL_FACE);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // _boundProgram is now out of date, which does no harm because Render sets it again before the
    // next DrawBatches.
    glUseProgram(0);
    // Runs after drawing, when meshes used in this frame carry a fresh stamp and cannot be
    // dropped.
    if (_frame % 120 == 0) ForgetStaleMeshes();
}

}  // namespace hideout
