#pragma once
// The key-value preference store (chosen language, high scores...). Kept in
// "prefs.json" in the data folder and written atomically on every change, so
// a crash never loses more than the change being made.
#include <optional>
#include <string>

namespace engine {

class Prefs {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    // Each set stores the value and writes the file; false when the write failed
    // (the value is still kept in memory for this session).
    static bool SetString(const std::string& key, const std::string& value);
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value);
    static bool DeleteKey(const std::string& key);
    static bool DeleteAll();
    // Writes the store now.
    static bool Save();
    // Stores the value at once and hands the file's writing to a background
    // thread, so the caller never waits on the disk. A later write (of either
    // kind) always wins over an earlier one. A failure is logged on the main
    // thread at the next use of the store.
    static void SetStringInBackground(const std::string& key, const std::string& value);
    // Waits until every background write has reached the disk.
    static void WaitForBackgroundWrites();

    // The store's file (in the data folder at the time of the call).
    static std::string FilePath();
    // Forgets what was read; the next access reads the file again.
    static void Reset();
};

}  // namespace engine
