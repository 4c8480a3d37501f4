/*
 * Carries out the export and import of saved progress, and builds the schema that both of them,
 * and the replay reader, check saved values against.
 */
#include "tools/SaveCommand.h"

#include <ostream>
#include <string>

#include "app/Game.h"
#include "economy/SaveTransfer.h"
#include "platform/core/Quote.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/CatalogFile.h"

namespace hideout {

SaveSchema ShippedSaveSchema(std::string& error) {
    const CatalogData& catalogue = ShippedCatalog(&error);
    // Only the number of items of each kind goes into the schema, so it has to be built anew if
    // the catalogue changes size.
    return SaveSchema(SaveSchema::ItemCounts{
        static_cast<int>(catalogue.skins.size()), static_cast<int>(catalogue.hats.size()),
        static_cast<int>(catalogue.pets.size()), static_cast<int>(catalogue.emojis.size())});
}

int RunSaveCommand(const Options& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path dataDir;
    std::unique_ptr<PrefsStore> store = OpenSavedProgress(options, err, dataDir);
    if (!store) return 1;
    // A save may name every item the shipped catalogue has, and no other.
    std::string error;
    const SaveSchema schema = ShippedSaveSchema(error);
    // Stops before any transfer, since a schema without its catalogue would know no item.
    if (!error.empty()) {
        err << "hideout: " << error << "\n";
        return 1;
    }
    // Export wins if both are set. Without it importSave must hold a path, as it is dereferenced
    // below without a test.
    if (options.exportSave) {
        if (!SaveTransfer::Export(*store, schema, *options.exportSave, err, error)) {
            err << "hideout: " << error << "\n";
            return 1;
        }
        out << "hideout: saved progress written to " << Quote(options.exportSave->native()) << "\n";
        return 0;
    }
    std::filesystem::path backup;
    if (!SaveTransfer::Import(*store, schema, *options.importSave, backup, error)) {
        err << "hideout: --import: " << error << "; nothing changed\n";
        return 1;
    }
    out << "hideout: saved progress loaded from " << Quote(options.importSave->native());
    // `backup` stays empty unless Import fills it in.
    if (!backup.empty()) out << "; the previous one is kept as " << Quote(backup.native());
    out << "\n";
    return 0;
}

}  // namespace hideout
