#pragma once
// The player's save store: typed int, float and string values under string keys, kept in SQLite.
//
// Writes are visible at once in memory and reach the disk only on Save(), as one transaction in WAL mode, so
// a crash or kill at any moment leaves the file holding exactly what the last completed Save() wrote. A file
// that cannot be opened or read is never overwritten or deleted: it is renamed aside (the new name is
// reported), an error is logged, and the store starts empty. Reading a missing key, or a key stored with
// another type, gives the default.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

class KeyValueStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Opens the store file, creating it (and its folder) when missing.
  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every change since the last Save() in one transaction. Returns false (and logs why) when the disk
  // refused it; the changes then stay pending for the next Save().
  bool Save();

  // Every entry, sorted by key.
  const std::map<std::string, Value>& Entries() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  // Where an unreadable file found at start-up was moved, if one was.
  const std::optional<std::filesystem::path>& setAsidePath() const { return setAside_; }

 private:
  // How an attempt to open the file went. Unreadable files are set aside; an unavailable one (locked, folder
  // not writable, written by a newer build) is left exactly as it is and the store runs in memory for this
  // session.
  enum class OpenOutcome { kLoaded, kUnreadable, kUnavailable };

  OpenOutcome OpenDatabase(std::string& reason);
  OpenOutcome LoadAll(std::string& reason);
  void CloseDatabase();
  bool SetAside(const std::string& reason);
  bool WritePending(std::string& error);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::map<std::string, std::optional<Value>> pending_;  // nullopt: delete on Save
  bool pendingDeleteAll_ = false;
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace engine
