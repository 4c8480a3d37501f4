/*
 * Builds the app's outgoing links as plain strings and hands the privacy and mail links to
 * Application::OpenURL. Each of those two calls passes a callback that shows the address in a
 * message popup if no program takes the link. The callbacks may run on a later frame, so they
 * capture nothing and read APP_CONFIG again.
 */
#include "framework/util/AppHelper.h"

#include <string_view>

#include "framework/ui/UIHelper.h"
#include "framework/util/APP_CONFIG.h"
#include "platform/app/Application.h"

namespace hideout {

namespace {

std::string WithId(std::string link, const std::string& id) {
    const size_t at = link.find("{0}");
    // Replaces the first "{0}" only, 3 being its length; a link without one comes back unchanged.
    if (at != std::string::npos) link.replace(at, 3, id);
    return link;
}

}  // namespace

std::string AppHelper::GetAppUrl() {
    return WithId(APP_CONFIG::ANDROID_STORE, Application::identifier());
}

std::string AppHelper::Readable(const std::string& link) {
    for (const std::string_view scheme : {"https://", "http://", "mailto:"}) {
        // Searching backwards from position 0 can match only at the very start, so a scheme
        // further along the link stays.
        if (link.rfind(scheme, 0) == 0) return link.substr(scheme.size());
    }
    return link;
}

// Without a program for the link a tap would do nothing at all: the address is said instead,
// for the player to take to another device.
void AppHelper::GoToPolicyLink() {
    Application::OpenURL(APP_CONFIG::PolycyLink, [] {
        UIHelper::ShowMessage(
            "NO BROWSER OPENED IT.\nTHE PRIVACY PAGE IS AT\n" + Readable(APP_CONFIG::PolycyLink),
            true);
    });
}

std::string AppHelper::FeedbackMailUrl() {
    // Subject and body are escaped separately, before joining, so the "?", "&" and "=" that
    // separate the fields stay literal.
    const std::string subject = MyEscapeURL("Review " + Application::productName());
    const std::string body =
        MyEscapeURL("\n\n\n" + Application::deviceModel() + "-V" + Application::version());
    return "mailto:" + APP_CONFIG::SupportEmail + "?subject=" + subject + "&body=" + body;
}

void AppHelper::SendEmail() {
    Application::OpenURL(FeedbackMailUrl(), [] {
        UIHelper::ShowMessage("NO MAIL APP OPENED.\nWRITE TO US AT\n" + APP_CONFIG::SupportEmail,
                              true);
    });
}

std::string AppHelper::MyEscapeURL(const std::string& url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() * 3);
    for (const char ch : url) {
        // Plain char may be signed; a byte such as 0xC3 must stay 195 for the shift below to index
        // kHex with 12, giving "%C3".
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '*';
        if (kept) {
            out += ch;
        } else if (c == ' ') {
            // Form encoding's "+" for a space, written as mail programs read it.
            out += "%20";
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace hideout
