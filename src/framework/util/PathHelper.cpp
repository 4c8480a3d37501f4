/*
 * Builds paths and URLs by joining strings; nothing here creates a folder or checks that a file
 * exists.
 */
#include "framework/util/PathHelper.h"

#include "platform/app/Application.h"

namespace hideout {

std::string PathHelper::GetLocalPath(const std::string& fileName) {
    return Application::persistentDataPath().string() + "/" + fileName;
}

std::string PathHelper::GetTempPath(const std::string& fileName) {
    return Application::temporaryCachePath().string() + "/" + fileName;
}

std::string PathHelper::loadUrl(const std::string& path) {
    return "file://" + path;
}

std::string PathHelper::StreamingURL() {
    return "jar:file://" + Application::dataPath().string() + "!/assets/";
}

}  // namespace hideout
