#pragma once

#include <cstdint>
#include <string_view>

namespace hideout {

class PrefsStore;

/// Engine-wide access to the current preference store, for code that has no store at hand.
/// Until a store is set, a process-lifetime in-memory store answers, so that tools and tests
/// without a data directory still work (and simply forget on exit).
class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    /// The value under `key` in the current store, or `defaultValue`.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    /// Stores and commits `value` under `key` in the current store.
    static void SetInt(std::string_view key, int32_t value);
    /// Whether the current store holds `key`.
    static bool HasKey(std::string_view key);
    /// Removes `key` from the current store.
    static void DeleteKey(std::string_view key);
    /// Removes every key from the current store.
    static void DeleteAll();
    /// Retries writes that failed earlier; true when nothing is left unsaved.
    /// @warning May wait up to 2 s for a lock held by another process: for the end of a run,
    /// not for a frame (the store retries on its own, without waiting, once a second).
    static bool Save();

    /// Makes `store` current; nullptr goes back to the in-memory store.
    /// @warning Does not take ownership. A store that is destroyed while current is dropped
    /// automatically, and later calls land in the in-memory store, not on disk.
    static void SetStore(PrefsStore* store);
    /// The current store; never null.
    static PrefsStore* Store();

private:
    friend class PrefsStore;
    // Called by a dying store so that the facade never points at freed memory.
    static void Forget(const PrefsStore* store);
};

}  // namespace hideout
