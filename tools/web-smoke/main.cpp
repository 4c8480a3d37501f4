// Calls each library of the web build once, built against the web-deps cache, and prints one
// JSON line saying what worked. Under node there is no window, so the WebGL2 part reports
// itself unavailable; in a browser it draws one triangle and reads its colour back.
#include <DetourNavMesh.h>
#include <GLES3/gl3.h>
#include <Recast.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <box2d/box2d.h>
#include <emscripten.h>
#include <imgui.h>
#include <sqlite3.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <CLI/CLI.hpp>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Inserts 2, 3 and 37 into an in-memory table and sums them, so a working library gives 42. The
// sum starts at -1 and keeps that value when a step before the read fails, which Passed then
// rejects.
nlohmann::json CheckSqlite() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        return {{"error", sqlite3_errmsg(db)}};
    }
    const char* sql = "CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (2), (3), (37);";
    long long sum = -1;
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT SUM(v) FROM t", -1, &stmt, nullptr);
        if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
            sum = sqlite3_column_int64(stmt, 0);
        }
        // Finalizing comes before closing, because sqlite3_close refuses while a statement is
        // still open. A null statement, left by a failed prepare, is a harmless no-op here.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return {{"version", sqlite3_libversion()}, {"threadsafe", sqlite3_threadsafe()}, {"sum", sum}};
}

// A box dropped from 4 m onto the ground comes to rest on it (its centre 0.5 m up).
nlohmann::json CheckBox2d() {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundBox;
    // SetAsBox takes half extents: half height 1 around y = -1 puts the top face at y = 0. The box
    // below has half height 0.5, hence the rest height of 0.5.
    groundBox.SetAsBox(50.0f, 1.0f, b2Vec2(0.0f, -1.0f), 0.0f);
    ground->CreateFixture(&groundBox, 0.0f);

    b2BodyDef boxDef;
    boxDef.type = b2_dynamicBody;
    boxDef.position.Set(0.0f, 4.0f);
    b2Body* box = world.CreateBody(&boxDef);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&boxShape, 1.0f);

    // 120 steps of 1/60 s make 2 s. The 3.5 m fall takes about 0.84 s under a gravity of 10, which
    // leaves over a second to settle.
    for (int i = 0; i < 120; ++i) {
        world.Step(1.0f / 60.0f, 8, 3);
    }
    const std::string version = std::to_string(b2_version.major) + "." +
                                std::to_string(b2_version.minor) + "." +
                                std::to_string(b2_version.revision);
    return {{"version", version}, {"restY", box->GetPosition().y}, {"awake", box->IsAwake()}};
}

// A 4 m square floor rasterised into a heightfield, and an empty Detour mesh.
nlohmann::json CheckRecast() {
    const float verts[] = {0, 0, 0, 4, 0, 0, 4, 0, 4, 0, 0, 4};
    const int tris[] = {0, 2, 1, 0, 3, 2};
    const unsigned char areas[] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    const float bmin[] = {0, -1, 0};
    const float bmax[] = {4, 1, 4};
    int width = 0;
    int height = 0;
    // 4 m at 0.25 m a cell gives 16 by 16, a grid of 256 cells.
    rcCalcGridSize(bmin, bmax, 0.25f, &width, &height);

    rcContext ctx(false);
    rcHeightfield* hf = rcAllocHeightfield();
    // -1 marks a heightfield that could not be built or filled, as opposed to 0 for one that holds
    // no spans.
    long spans = -1;
    if (rcCreateHeightfield(&ctx, *hf, width, height, bmin, bmax, 0.25f, 0.2f) &&
        rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf)) {
        spans = 0;
        // Each cell holds a linked list of spans. A flat floor over the whole grid leaves one in
        // each, so Passed expects the count to equal width * height.
        for (int i = 0; i < width * height; ++i) {
            for (const rcSpan* s = hf->spans[i]; s != nullptr; s = s->next) {
                ++spans;
            }
        }
    }
    rcFreeHeightField(hf);

    dtNavMeshParams params{};
    params.tileWidth = 4.0f;
    params.tileHeight = 4.0f;
    params.maxTiles = 1;
    params.maxPolys = 64;
    dtNavMesh* mesh = dtAllocNavMesh();
    const bool meshOk = dtStatusSucceed(mesh->init(&params));
    dtFreeNavMesh(mesh);
    return {{"grid", width * height}, {"spans", spans}, {"detour", meshOk}};
}

// Parses a good value, then an out-of-range one, with the same app. `frames` must lie in 1 to 100:
// the first parse stands outside the try, so its error would leave this function.
nlohmann::json CheckCli(int frames) {
    CLI::App app{"web-smoke"};
    int parsed = 0;
    app.add_option("--frames", parsed)->check(CLI::Range(1, 100));
    std::vector<std::string> args = {std::to_string(frames),
                                     "--frames"};  // reversed, as CLI11 wants
    app.parse(args);
    // Copied before the second parse, which works on the same `parsed` variable.
    const int first = parsed;
    try {
        std::vector<std::string> bad = {"0", "--frames"};
        app.parse(bad);
        return {{"parsed", first}, {"rangeError", false}};
    } catch (const CLI::ParseError&) {
        return {{"parsed", first}, {"rangeError", true}};
    }
}

// A PNG of one red pixel, written to memory.
nlohmann::json CheckStb() {
    const unsigned char pixel[] = {255, 0, 0};
    int bytes = 0;
    // The writer hands over its output through this callback, which only adds up the sizes. The
    // lambda captures nothing so that it converts to a plain function pointer; the total travels
    // through the context pointer. If nothing is written, the count stays 0 and Passed fails.
    stbi_write_png_to_func([](void* ctx, void*, int size) { *static_cast<int*>(ctx) += size; },
                           &bytes, 1, 1, 3, pixel, 3);
    return {{"pngBytes", bytes}};
}

// The text starts right after the opening bracket because #version must be the first thing in the
// shader. Location 0 is the attribute index CheckWebGl2 enables.
const char* kVertexShader = R"(#version 300 es
uniform mat4 u_transform;
layout(location = 0) in vec2 a_position;
void main() { gl_Position = u_transform * vec4(a_position, 0.0, 1.0); }
)";

// GLSL ES has no default float precision in fragment shaders, so one is declared. The colour reads
// back as 255, 128, 0, since 0.5 * 255 = 127.5 rounds up.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
out vec4 o_colour;
void main() { o_colour = vec4(1.0, 0.5, 0.0, 1.0); }
)";

// A compile error shows in the link log too, so one check covers both shaders.
GLuint LinkTriangleProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [type, source] :
         {std::pair<GLenum, const char*>{GL_VERTEX_SHADER, kVertexShader},
          {GL_FRAGMENT_SHADER, kFragmentShader}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        return program;
    }
    // The buffer is filled with zeros and the message cut at the first one, so the exception
    // carries no padding. A log longer than the buffer is truncated by GL.
    std::string log(512, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    throw std::runtime_error("triangle program: " + log.substr(0, log.find('\0')));
}

// Kept at namespace scope because Frame takes no arguments and goes on running as the browser's
// main loop after CheckWebGl2 has returned.
struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0;
    GLuint vao = 0;
    GLint transform = -1;
};
Gl gl;

void DrawTriangle() {
    glViewport(0, 0, 256, 256);
    glClearColor(0.0f, 0.0f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(gl.program);
    // Shrinks the triangle to 0.9 of the viewport. That leaves the corner pixel in the clear
    // colour and shows that the matrix reaches the shader.
    const glm::mat4 transform = glm::scale(glm::mat4(1.0f), glm::vec3(0.9f));
    glUniformMatrix4fv(gl.transform, 1, GL_FALSE, &transform[0][0]);
    glBindVertexArray(gl.vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// One ImGui frame through both backends, drawn over the triangle.
void DrawImGui() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // Frames drawn back to back (here, or under a headless browser's virtual time) can see no
    // time pass, and ImGui asserts on a zero step.
    ImGuiIO& io = ImGui::GetIO();
    // Has to sit between the SDL backend's new frame, which sets DeltaTime, and ImGui::NewFrame,
    // which checks it.
    if (io.DeltaTime <= 0.0f) {
        io.DeltaTime = 1.0f / 60.0f;
    }
    ImGui::NewFrame();
    // With its top left at (4, 4), the window covers the pixel CheckWebGl2 reads at (8, 248): GL
    // counts rows from the bottom, so that is row 7 from the top.
    ImGui::SetNextWindowPos(ImVec2(4, 4));
    ImGui::Begin("smoke", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::TextUnformatted("WebGL2");
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Frame() {
    DrawTriangle();
    DrawImGui();
}

// Needs the ImGui context to exist already, as main arranges. Each early return sets "available"
// to false, which keeps Passed from looking up the pixel keys those results lack.
nlohmann::json CheckWebGl2() {
    const bool hasDocument = EM_ASM_INT({ return typeof document != 'undefined' ? 1 : 0; }) != 0;
    if (!hasDocument) {
        return {{"browser", false}, {"available", false}};
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return {{"browser", true}, {"available", false}, {"why", SDL_GetError()}};
    }
    // An ES 3.0 context is what maps to WebGL2. The attributes must be set before the window is
    // created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    gl.window = SDL_CreateWindow("web-smoke", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 256,
                                 256, SDL_WINDOW_OPENGL);
    if (gl.window == nullptr) {
        return {{"browser", true}, {"available", false}, {"why", SDL_GetError()}};
    }
    gl.context = SDL_GL_CreateContext(gl.window);
    if (gl.context == nullptr) {
        return {{"browser", true}, {"available", false}, {"why", SDL_GetError()}};
    }

    gl.program = LinkTriangleProgram();
    gl.transform = glGetUniformLocation(gl.program, "u_transform");
    const float vertices[] = {-1.0f, -1.0f, 1.0f, -1.0f, 0.0f, 1.0f};
    GLuint vbo = 0;
    glGenVertexArrays(1, &gl.vao);
    // The vertex array is bound first so that it records the attribute layout and its buffer;
    // DrawTriangle then only has to bind the array.
    glBindVertexArray(gl.vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    // Drawn without ImGui first, so both pixels below show the triangle pass alone: the centre
    // inside it, the corner outside.
    DrawTriangle();
    unsigned char centre[4] = {};
    glReadPixels(128, 128, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    unsigned char corner[4] = {};
    glReadPixels(2, 250, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);

    ImGui_ImplSDL2_InitForOpenGL(gl.window, gl.context);
    const bool imguiGl = ImGui_ImplOpenGL3_Init("#version 300 es");
    // A new auto-sized window shows from its second frame on.
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    unsigned char panel[4] = {};
    glReadPixels(8, 248, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, panel);
    // GL holds an error flag until it is read, so the single glGetError here can report a failure
    // from an earlier call.
    return {{"browser", true},
            {"available", true},
            {"version", reinterpret_cast<const char*>(glGetString(GL_VERSION))},
            {"glsl", reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION))},
            {"centre", {centre[0], centre[1], centre[2]}},
            {"corner", {corner[0], corner[1], corner[2]}},
            {"imguiBackends", imguiGl},
            {"imguiPanel", {panel[0], panel[1], panel[2]}},
            {"error", glGetError()}};
}

// What each check must have seen; WebGL2 only where there is a browser to give it.
bool Passed(const nlohmann::json& line) {
    const auto& gl2 = line["webgl2"];
    // The order of the tests matters: "browser" and "available" are checked before keys that exist
    // only after a full run. The corner is the clear colour, 0.25 * 255 = 63.75, rounded to 64.
    const bool glOk = gl2["browser"] == false ||
                      (gl2["available"] == true && gl2["centre"] == nlohmann::json{255, 128, 0} &&
                       gl2["corner"] == nlohmann::json{0, 0, 64} && gl2["imguiBackends"] == true &&
                       gl2["imguiPanel"] != gl2["corner"] && gl2["error"] == 0);
    // The 0.05 margin allows for the small overlap or gap the solver leaves between resting
    // bodies.
    const float restY = line["box2d"]["restY"];
    return line["exceptions"] == "caught" && line["sqlite"]["sum"] == 42 &&
           line["sqlite"]["threadsafe"] == 0 && restY > 0.45f && restY < 0.55f &&
           line["recast"]["spans"] == line["recast"]["grid"] && line["recast"]["detour"] == true &&
           line["cli11"]["parsed"] == 3 && line["cli11"]["rangeError"] == true &&
           line["stb"]["pngBytes"] > 0 && glOk;
}

}  // namespace

int main() {
    nlohmann::json line;
    try {
        // Shows that throwing and catching work in this build, which CheckCli and
        // LinkTriangleProgram depend on.
        throw std::runtime_error("caught");
    } catch (const std::exception& e) {
        line["exceptions"] = e.what();
    }
    line["sqlite"] = CheckSqlite();
    line["box2d"] = CheckBox2d();
    line["recast"] = CheckRecast();
    line["cli11"] = CheckCli(3);
    line["stb"] = CheckStb();

    ImGui::CreateContext();
    unsigned char* atlas = nullptr;
    int atlasW = 0;
    int atlasH = 0;
    // Builds the font atlas on the CPU with no GL context, so this part also runs under node. The
    // context has to be created first, as GetIO needs one.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&atlas, &atlasW, &atlasH);
    line["imgui"] = {{"version", IMGUI_VERSION},
                     {"atlas", std::to_string(atlasW) + "x" + std::to_string(atlasH)}};

    try {
        line["webgl2"] = CheckWebGl2();
    } catch (const std::exception& e) {
        // A shader link failure ends up here. With "browser" true and "available" false, Passed
        // counts it as a failure rather than a skip.
        line["webgl2"] = {{"browser", true}, {"available", false}, {"why", e.what()}};
    }

    line["ok"] = Passed(line);
    const std::string text = "web-smoke: " + line.dump();
    std::puts(text.c_str());
    // The page's title carries the line too, for a headless browser's --dump-dom.
    EM_ASM(
        {
            if (typeof document != 'undefined') document.title = UTF8ToString($0);
        },
        text.c_str());
    // A rate of 0 runs Frame on the browser's animation frames. The final false lets the call
    // return, so main still reaches its exit status: 0 if the checks passed, otherwise 1.
    if (line["webgl2"]["available"] == true) {
        emscripten_set_main_loop(Frame, 0, false);
    }
    return line["ok"] == true ? 0 : 1;
}
