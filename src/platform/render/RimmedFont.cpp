#include "platform/render/RimmedFont.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "platform/render/UiFont.h"

namespace hideout {

namespace {

// Wide enough for a row of a few dozen glyphs with their rims.
constexpr int kTextureWidth = 1024;

// One glyph's coverage (0..1) on a grid with an empty margin wide enough for every shifted
// look-up, so the bake reads it with no bounds checks.
class CoverageGrid {
public:
    CoverageGrid(const unsigned char* atlas, int atlasWidth, int x0, int y0, int w, int h,
                 int margin)
        : _stride(w + 2 * margin),
          _margin(margin),
          _values(static_cast<size_t>(_stride) * (h + 2 * margin), 0.0f) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                _values[Index(x, y)] = atlas[(y0 + y) * atlasWidth + x0 + x] / 255.0f;
            }
        }
    }
    // Texel (x, y) of the glyph's box; the margin reads as empty.
    float At(int x, int y) const { return _values[Index(x, y)]; }
    // The coverage `shift` texels away from texel (x, y), filtered as the GPU filters it.
    struct Shift {
        int x, y;
        float tx, ty;
    };
    static Shift MakeShift(float dx, float dy) {
        const float fx = std::floor(dx);
        const float fy = std::floor(dy);
        return {static_cast<int>(fx), static_cast<int>(fy), dx - fx, dy - fy};
    }
    float Shifted(int x, int y, const Shift& s) const {
        const float* row = &_values[Index(x + s.x, y + s.y)];
        const float top = row[0] + (row[1] - row[0]) * s.tx;
        const float bottom = row[_stride] + (row[_stride + 1] - row[_stride]) * s.tx;
        return top + (bottom - top) * s.ty;
    }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y + _margin) * _stride + (x + _margin);
    }
    int _stride;
    int _margin;
    std::vector<float> _values;
};

}  // namespace

RimmedFont::RimmedFont() : _atlas(std::make_unique<ImFontAtlas>()) {}

RimmedFont::~RimmedFont() {
    if (_texture) glDeleteTextures(1, &_texture);
}

std::unique_ptr<RimmedFont> RimmedFont::Create(const std::vector<std::string>& ttfPaths,
                                               float pixels, const Look& look, std::string& error) {
    std::unique_ptr<RimmedFont> font(new RimmedFont());
    font->_look = look;
    font->_pixels = pixels;
    for (const std::string& path : ttfPaths) {
        if (!std::filesystem::exists(path)) {
            error = "no font at " + path;
            return nullptr;
        }
        // As the UI's own faces are rasterised, so the rimmed glyphs match them.
        ImFontConfig config;
        UiFont::Configure(config);
        ImFont* face =
            font->_atlas->AddFontFromFileTTF(path.c_str(), pixels, &config, UiFont::GlyphRanges());
        if (!face) {
            error = "cannot read the font " + path;
            return nullptr;
        }
        font->_faces.push_back(face);
    }
    if (!font->Bake(error)) return nullptr;
    return font;
}

ImFont* RimmedFont::face(size_t i) const {
    return i < _faces.size() ? _faces[i] : nullptr;
}

void* RimmedFont::texture() const {
    return reinterpret_cast<void*>(static_cast<intptr_t>(_texture));
}

bool RimmedFont::Bake(std::string& error) {
    unsigned char* source = nullptr;
    int width = 0;
    int height = 0;
    _atlas->GetTexDataAsAlpha8(&source, &width, &height);
    if (!source || width <= 0 || height <= 0) {
        error = "cannot rasterise the label fonts";
        return false;
    }
    // In the face's own pixels: the copies moved by this share of the line height.
    const float reach = _look.widthShare * _pixels;

    struct Cell {
        ImFontGlyph* glyph;
        int x0, y0, x1, y1;  // the glyph's box in the source atlas
        float rimX, rimY;    // the rim's reach in source texels
        int padX, padY;
        int x, y, w, h;  // where it goes in the baked texture
    };
    std::vector<Cell> cells;
    int cursorX = 0;
    int cursorY = 0;
    int rowHeight = 0;
    for (ImFont* face : _faces) {
        for (ImFontGlyph& g : face->Glyphs) {
            if (!g.Visible) continue;
            Cell c{&g, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            c.x0 = static_cast<int>(std::lround(g.U0 * width));
            c.y0 = static_cast<int>(std::lround(g.V0 * height));
            c.x1 = static_cast<int>(std::lround(g.U1 * width));
            c.y1 = static_cast<int>(std::lround(g.V1 * height));
            if (c.x1 <= c.x0 || c.y1 <= c.y0) continue;
            // Oversampling makes a texel narrower than a face pixel: the rim reaches as many
            // texels as it takes.
            c.rimX = reach * static_cast<float>(c.x1 - c.x0) / (g.X1 - g.X0);
            c.rimY = reach * static_cast<float>(c.y1 - c.y0) / (g.Y1 - g.Y0);
            // One texel more for the filter, one left empty so the quad's edge samples nothing.
            c.padX = static_cast<int>(std::ceil(c.rimX)) + 2;
            c.padY = static_cast<int>(std::ceil(c.rimY)) + 2;
            c.w = c.x1 - c.x0 + 2 * c.padX;
            c.h = c.y1 - c.y0 + 2 * c.padY;
            if (cursorX + c.w > kTextureWidth) {
                cursorX = 0;
                cursorY += rowHeight;
                rowHeight = 0;
            }
            c.x = cursorX;
            c.y = cursorY;
            cursorX += c.w;
            rowHeight = std::max(rowHeight, c.h);
            cells.push_back(c);
        }
    }
    const int textureHeight = std::max(1, cursorY + rowHeight);

    // Straight (not premultiplied) colour, as the UI blends: texels the glyph does not reach
    // keep the rim's colour, so filtering at the rim's edge brings in no light fringe.
    const auto channel = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const unsigned char rimRgb[3] = {channel(_look.color.r), channel(_look.color.g),
                                     channel(_look.color.b)};
    std::vector<unsigned char> rgba(static_cast<size_t>(kTextureWidth) * textureHeight * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rimRgb[0];
        rgba[i + 1] = rimRgb[1];
        rgba[i + 2] = rimRgb[2];
        rgba[i + 3] = 0;
    }
    for (const Cell& c : cells) {
        const CoverageGrid cov(source, width, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0,
                               std::max(c.padX, c.padY) * 2 + 2);
        // The eight copies, each `rim` away along a row, a column or a diagonal.
        CoverageGrid::Shift shifts[8];
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0)
                    shifts[n++] = CoverageGrid::MakeShift(-dx * c.rimX, -dy * c.rimY);
            }
        }
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const int gx = x - c.padX;
                const int gy = y - c.padY;
                const float face = cov.At(gx, gy);
                // Each copy laid over the others at its own opacity.
                float clear = 1.0f;
                for (const CoverageGrid::Shift& shift : shifts) {
                    clear *= 1.0f - _look.alpha * cov.Shifted(gx, gy, shift);
                }
                const float rim = 1.0f - clear;
                // The face over its rim.
                const float alpha = face + rim * (1.0f - face);
                if (alpha <= 0.0f) continue;
                unsigned char* texel =
                    &rgba[(static_cast<size_t>(c.y + y) * kTextureWidth + (c.x + x)) * 4];
                const float under = rim * (1.0f - face);
                const Vector3 rgb = (Vector3(face) + Vector3(_look.color) * under) / alpha;
                texel[0] = channel(rgb.r);
                texel[1] = channel(rgb.g);
                texel[2] = channel(rgb.b);
                texel[3] = channel(alpha);
            }
        }
        ImFontGlyph& g = *c.glyph;
        const float perTexelX = (g.X1 - g.X0) / static_cast<float>(c.x1 - c.x0);
        const float perTexelY = (g.Y1 - g.Y0) / static_cast<float>(c.y1 - c.y0);
        g.X0 -= c.padX * perTexelX;
        g.X1 += c.padX * perTexelX;
        g.Y0 -= c.padY * perTexelY;
        g.Y1 += c.padY * perTexelY;
        g.U0 = static_cast<float>(c.x) / kTextureWidth;
        g.U1 = static_cast<float>(c.x + c.w) / kTextureWidth;
        g.V0 = static_cast<float>(c.y) / static_cast<float>(textureHeight);
        g.V1 = static_cast<float>(c.y + c.h) / static_cast<float>(textureHeight);
    }
    _atlas->ClearTexData();

    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureWidth, textureHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        error = "cannot upload the rimmed label font";
        return false;
    }
    _atlas->SetTexID(texture());
    return true;
}

}  // namespace hideout
