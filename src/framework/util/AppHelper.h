#pragma once

#include <string>

namespace hideout {

/// The app's links: its store page, the privacy page and a feedback mail, opened with the
/// desktop's URL handler (never through a shell).
class AppHelper {
public:
    /// The Android store link with the package identifier as its `id`.
    static std::string GetAppUrl();
    /// Opens the privacy page; when no program takes it, a message says its address.
    static void GoToPolicyLink();
    /// A new mail to the support address, its subject and body filled in; when no program
    /// takes it, a message says the address.
    static void SendEmail();
    /// `link` as a person types it: without "https://", "http://" or "mailto:".
    static std::string Readable(const std::string& link);
    /// The mail link SendEmail opens.
    static std::string FeedbackMailUrl();
    /// `url` form-encoded (letters, digits and "-_.*" kept, every other byte as %XX), with
    /// spaces written "%20" rather than "+", so mail programs show them as spaces.
    static std::string MyEscapeURL(const std::string& url);
    /// Always false: there is no version check.
    static bool IsNewVersion() { return false; }
};

}  // namespace hideout
