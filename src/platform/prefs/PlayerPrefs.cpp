#include "platform/prefs/PlayerPrefs.h"

#include <memory>

#include "platform/prefs/PrefsStore.h"

namespace hideout {

namespace {

PrefsStore* current = nullptr;

PrefsStore& Fallback() {
    static const std::unique_ptr<PrefsStore> fallback = PrefsStore::OpenInMemory();
    return *fallback;
}

}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    return Store()->GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
    Store()->SetInt(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store()->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store()->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store()->DeleteAll();
}
bool PlayerPrefs::Save() {
    return Store()->Flush();
}

void PlayerPrefs::SetStore(PrefsStore* store) {
    current = store;
}
PrefsStore* PlayerPrefs::Store() {
    return current ? current : &Fallback();
}

// Compares against the raw pointer only: going through Store() here could touch the
// fallback while it is itself being destroyed at exit.
void PlayerPrefs::Forget(const PrefsStore* store) {
    if (current == store) current = nullptr;
}

}  // namespace hideout
