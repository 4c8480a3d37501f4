/*
 * Lists the scheduled notifications of a data directory as tab-separated text or JSON lines. It
 * resolves the directory, opens the store for reading and prints the entries in the order
 * Scheduled returns them, stopping with one error line if either of the first two steps fails.
 */
#include "tools/NotificationList.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Quote.h"
#include "platform/services/LocalNotifications.h"

namespace hideout {

int ListNotifications(const std::optional<std::filesystem::path>& dataDir, bool json,
                      std::ostream& out, std::ostream& err) {
    const auto dir = Application::ResolveDataDirectory(dataDir);
    if (dir.empty()) {
        err << "hideout: no data directory: set HOME or XDG_DATA_HOME, or pass --data-dir\n";
        return 1;
    }
    std::string error;
    const auto service = LocalNotifications::OpenForReading(dir, error);
    if (!service) {
        err << "hideout: " << error << "\n";
        return 1;
    }
    const auto scheduled = service->Scheduled();
    for (const ScheduledNotification& entry : scheduled) {
        const GameNotification& n = entry.notification;
        if (json) {
            // ordered_json keeps the keys in the order written here; the plain json type would
            // sort them.
            const nlohmann::ordered_json line = {{"time", n.deliveryTime.ToString()},
                                                 {"channel", n.group},
                                                 {"title", n.title},
                                                 {"body", n.body}};
            // Indent -1 keeps the object on one line, and `replace` substitutes invalid UTF-8
            // where dump would otherwise throw.
            out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            // Tab-separated lines: a tab or a newline inside a field would split it.
            out << n.deliveryTime.ToString() << '\t' << EscapeControls(n.group) << '\t'
                << EscapeControls(n.title) << '\t' << EscapeControls(n.body) << "\n";
        }
    }
    // With JSON an empty list prints nothing, so a reader parsing line by line meets no plain
    // text.
    if (scheduled.empty() && !json) out << "no notifications scheduled\n";
    return 0;
}

}  // namespace hideout
