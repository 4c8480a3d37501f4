#include "platform/render/PngFile.h"

#include <cstddef>

#include "platform/core/FileReplace.h"

// Static so that another part of the program bundling the same writer cannot clash with ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace hideout {

bool WritePngFile(const std::filesystem::path& path, int width, int height,
                  const unsigned char* rgb, int stride, std::string& error) {
    // Encoded in memory and written whole.
    std::string png;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 3, rgb, stride)) {
        error = "cannot encode " + path.filename().string() + " as PNG";
        return false;
    }
    return ReplaceFile(path, png, error);
}

}  // namespace hideout
