/*
 * Loads the whole SQLite table into a map when the store is constructed, answers reads from that
 * map, and queues changes until Save() writes them in one transaction. Opening ends in one of
 * three outcomes: loaded, unavailable (the file stays put and the session runs in memory), or
 * unreadable (the file is renamed away and opening is tried once more on the free path). A null
 * db_ means there is nothing to save to, while the getters and setters keep working on the map.
 * The setters change values_ and pending_ together, and pending_ is emptied by a successful Save()
 * or by DeleteAll().
 */
#include "engine/io/key_value_store.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <spdlog/sinks/ansicolor_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Bumped when the table changes shape. A file with a higher number comes from a newer build: it is left alone
// rather than read with the wrong meaning or set aside as if it were damaged.
constexpr int kSchemaVersion = 1;
// Only another writer on the same file (a second copy of the game) ever holds the lock; a short wait covers a
// save that is just finishing without freezing a frame for long.
constexpr int kBusyTimeoutMs = 500;

// These numbers are stored in the kind column, so they must keep their meaning: renumbering them
// would make existing files load with wrong types or be rejected by LoadAll.
enum Kind : int { kKindInt = 0, kKindFloat = 1, kKindString = 2 };

// The table and its version number are made by one script, which OpenDatabase runs inside a
// transaction, so a file cannot end up with one and not the other.
const std::string kCreateSql = fmt::format(
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
    "PRAGMA user_version = {};",
    kSchemaVersion);
// LoadAll reads the columns by position, so their order here must match its indexes 0, 1 and 2.
constexpr const char* kSelectSql = "SELECT key, kind, value FROM prefs";
// ON CONFLICT(key) needs a unique key column. Against a table without one this does not even
// prepare, which is how OpenDatabase notices such a table.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// On failure SQLite leaves raw null, so out ends up empty and there is nothing to finalize.
int Prepare(sqlite3* db, const char* sql, Statement& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  out.reset(raw);
  return rc;
}

// Damage to the file itself; every other failure (locks, permissions, a full disk) says nothing about the
// file.
bool IsDamage(int rc) {
  // Extended result codes keep the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) is
  // 256 + 11, and masking leaves 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// The connection's own message is more precise, but it describes the latest call on it, so it must
// be fetched before any rollback or close. A failed open can leave no connection at all; then the
// code's general text has to do.
std::string Message(sqlite3* db, int rc) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// The first row's first column of a pragma, as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
  Statement statement;
  int rc = Prepare(db, sql, statement);
  if (rc != SQLITE_OK) {
    return rc;
  }
  rc = sqlite3_step(statement.get());
  if (rc == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement.get(), 0);
    // The text belongs to the statement and dies with it, so it is copied out here.
    out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
  }
  out.clear();
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// True when the error reaches the terminal through the log already; before log::Init the default logger
// writes to stdout only, and a player starting the game from a shell must still see where the old store went.
bool LogReachesStderr() {
  const auto* logger = spdlog::default_logger_raw();
  if (logger == nullptr) {
    return false;
  }
  for (const auto& sink : logger->sinks()) {
    if (dynamic_cast<spdlog::sinks::ansicolor_stderr_sink_mt*>(sink.get()) != nullptr ||
        dynamic_cast<spdlog::sinks::stderr_sink_mt*>(sink.get()) != nullptr) {
      return true;
    }
  }
  return false;
}

// The message goes to the log, and to stderr as well if no sink of the default logger writes
// there, so it is not printed twice on a terminal.
void ReportToPlayer(const std::string& message) {
  log::Error("{}", message);
  if (!LogReachesStderr()) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    std::fflush(stderr);
  }
}

// Local time to the second, 15 characters such as 8 digits, a dash and 6 digits. Two calls within
// a second give the same text, which is why SetAside can add a counter.
std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still counts as a taken name.
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  fs::path result = path;
  // Appends to the file name itself, "prefs.db" to "prefs.db-wal"; operator/ would name a file
  // inside a folder instead.
  result += suffix;
  return result;
}

// Returns 0 or an errno. A plain rename() would silently replace a file already at the target, which here
// could be a store set aside earlier in the same second.
int MoveWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // These two codes mean the flag or the call is not supported, so the fallback below is worth
  // trying. Another code, EEXIST included, is the real answer.
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  // Filesystems without RENAME_NOREPLACE: check first; the window is tiny and only our own process names
  // these files.
  if (Exists(to)) {
    return EEXIST;
  }
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Files SQLite keeps beside the database. A leftover journal or WAL next to a fresh store would be replayed
// into it, so they travel with the file they belong to.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

}  // namespace

// Does not throw for a store that cannot be opened: it reports the problem and leaves db_ null.
// Only the unreadable outcome goes on to move the file, so a locked or newer file stays where it
// is.
KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  std::string reason;
  switch (OpenDatabase(reason)) {
    case OpenOutcome::kLoaded:
      return;
    case OpenOutcome::kUnavailable:
      ReportToPlayer(
          fmt::format("Save store {} cannot be used ({}); this session keeps changes in memory only and "
                      "cannot save them",
                      file_.string(), reason));
      return;
    case OpenOutcome::kUnreadable:
      break;
  }
  if (!SetAside(reason)) {
    // SetAside has already told the player why. Opening again here could create a new store beside
    // files that belong to the old one.
    return;
  }
  std::string freshReason;
  // The path is free now, so this attempt creates an empty store. There is no third attempt,
  // whatever the outcome.
  if (OpenDatabase(freshReason) != OpenOutcome::kLoaded) {
    ReportToPlayer(
        fmt::format("A new save store cannot be created at {} ({}); this session keeps changes in memory "
                    "only and cannot save them",
                    file_.string(), freshReason));
  }
}

KeyValueStore::~KeyValueStore() {
  // Closing does not save: changes made since the last successful Save() are lost here.
  CloseDatabase();
}

int KeyValueStore::GetInt(const std::string& key, int fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  // get_if gives null when the entry holds another type. Nothing is converted: a key set with
  // SetFloat to 2.0 gives the fallback here, not 2.
  const int* value = std::get_if<int>(&it->second);
  return value != nullptr ? *value : fallback;
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  const float* value = std::get_if<float>(&it->second);
  return value != nullptr ? *value : fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : fallback;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  // A later change to the same key replaces the queued one, so Save() writes just the last value.
  // Wrapping it in Value fills the optional, since an empty one means deletion.
  pending_[key] = Value{value};
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  pending_[key] = Value{value};
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = Value{value};
}

bool KeyValueStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  values_.erase(key);
  // The entry stays queued although the key is gone from memory, because the row on disk still has
  // to be removed. For a key that was never saved, the DELETE simply matches no row.
  pending_[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  // Earlier changes need no writing once the table is emptied. Changes made after this call are
  // queued anew: set a, DeleteAll, set b makes Save() clear the table and then write b alone.
  pending_.clear();
  pendingDeleteAll_ = true;
}

// Pending changes are forgotten only after the commit succeeded, so a failed save can be repeated
// by calling this again.
bool KeyValueStore::Save() {
  if (db_ == nullptr) {
    log::Error("Cannot save {}: the store could not be opened when the game started, so changes stay in memory",
               file_.string());
    return false;
  }
  if (pending_.empty() && !pendingDeleteAll_) {
    return true;
  }
  std::string error;
  if (WritePending(error)) {
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
  }
  // Autocommit is off while a transaction is open. It is on if BEGIN itself failed or SQLite
  // already rolled back, and then there is nothing to undo. An open transaction left behind would
  // make the next BEGIN fail.
  if (sqlite3_get_autocommit(db_) == 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  log::Error("Cannot save {}: {}; the changes are kept and the next save tries again", file_.string(), error);
  return false;
}

// On failure it copies SQLite's message and returns with the transaction possibly still open;
// Save() does the rollback. The message must be taken here because the rollback would replace it.
bool KeyValueStore::WritePending(std::string& error) {
  auto fail = [&] {
    error = sqlite3_errmsg(db_);
    return false;
  };
  // IMMEDIATE takes the write lock at the start, so another writer is met here, after the busy
  // timeout, and not halfway through the changes.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail();
  }
  // The wipe must come before the loop, since the queue holds changes made after DeleteAll() and
  // these must survive it.
  if (pendingDeleteAll_ && sqlite3_exec(db_, kDeleteAllSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail();
  }
  Statement upsert;
  Statement remove;
  if (Prepare(db_, kUpsertSql, upsert) != SQLITE_OK || Prepare(db_, kDeleteSql, remove) != SQLITE_OK) {
    return fail();
  }
  for (const auto& [key, change] : pending_) {
    sqlite3_stmt* statement = change ? upsert.get() : remove.get();
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(statement);
    // A null destructor is SQLITE_STATIC: the texts outlive the step.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), nullptr);
    if (change) {
      if (const int* i = std::get_if<int>(&*change)) {
        sqlite3_bind_int(statement, 2, kKindInt);
        sqlite3_bind_int64(statement, 3, *i);
      } else if (const float* f = std::get_if<float>(&*change)) {
        sqlite3_bind_int(statement, 2, kKindFloat);
        // SQLite turns NaN into NULL; LoadAll reads a NULL float back as NaN.
        sqlite3_bind_double(statement, 3, static_cast<double>(*f));
      } else {
        const auto& s = std::get<std::string>(*change);
        sqlite3_bind_int(statement, 2, kKindString);
        sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), nullptr);
      }
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
      return fail();
    }
  }
  upsert.reset();
  remove.reset();
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail();
  }
  return true;
}

// Runs from reading to writing: version, damage check, table list, creation if the file is empty,
// statement check, load, and last the switch to WAL. It can run twice in the constructor, so it
// starts by clearing values_.
KeyValueStore::OpenOutcome KeyValueStore::OpenDatabase(std::string& reason) {
  values_.clear();
  // Each failure after this point leaves through here, so a result other than kLoaded means db_ is
  // null and values_ is empty. The text is taken by value because the caller may pass reason
  // itself.
  auto give_up = [&](OpenOutcome outcome, std::string why) {
    reason = std::move(why);
    CloseDatabase();
    values_.clear();
    return outcome;
  };
  auto sqlite_failure = [&](int rc) {
    // Message() is evaluated before give_up closes the connection it reads from.
    return give_up(IsDamage(rc) ? OpenOutcome::kUnreadable : OpenOutcome::kUnavailable, Message(db_, rc));
  };

  const fs::path folder = file_.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
      return give_up(OpenOutcome::kUnavailable,
                     fmt::format("cannot create the folder {}: {}", folder.string(), ec.message()));
    }
  }

  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    return sqlite_failure(rc);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file is known to be ours, closing must not checkpoint a WAL into it: a file we set aside stays
  // exactly as we found it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Everything up to the schema check only reads, so a file that turns out not to be ours is untouched.
  std::string text;
  if (rc = QueryText(db_, "PRAGMA user_version", text); rc != SQLITE_OK) {
    return sqlite_failure(rc);
  }
  // A new, empty file reports 0 and passes, as does any lower number; the table checks below then
  // decide.
  const int version = std::atoi(text.c_str());
  // Reported as unavailable, not unreadable, so the constructor does not move the file away.
  if (version > kSchemaVersion) {
    return give_up(OpenOutcome::kUnavailable,
                   fmt::format("it was written by a newer version of the game (store version {}, this build reads "
                               "up to {}); it is left unchanged",
                               version, kSchemaVersion));
  }
  if (rc = QueryText(db_, "PRAGMA quick_check", text); rc != SQLITE_OK) {
    return sqlite_failure(rc);
  }
  // A sound file gives the single row "ok"; otherwise the first row describes the first problem
  // found and becomes part of the reason.
  if (text != "ok") {
    return give_up(OpenOutcome::kUnreadable, fmt::format("the file is damaged: {}", text));
  }

  bool hasPrefs = false;
  std::vector<std::string> otherTables;
  {
    Statement tables;
    // In LIKE a bare underscore matches any character, so it is escaped to skip just SQLite's own
    // tables, whose names begin with "sqlite_".
    rc =
        Prepare(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                tables);
    if (rc != SQLITE_OK) {
      return sqlite_failure(rc);
    }
    while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
      const std::string table = name != nullptr ? name : "";
      if (table == "prefs") {
        hasPrefs = true;
      } else {
        otherTables.push_back(table);
      }
    }
    if (rc != SQLITE_DONE) {
      return sqlite_failure(rc);
    }
  }
  // No tables at all means a new file to fill. Other tables without prefs mean somebody else's
  // database, which must not get our table added.
  if (!hasPrefs && !otherTables.empty()) {
    return give_up(
        OpenOutcome::kUnreadable,
        fmt::format("it is a database of another kind (tables {}, no prefs table)", fmt::join(otherTables, ", ")));
  }
  if (!hasPrefs) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kCreateSql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      // The code and message are read before the ROLLBACK, which would overwrite them.
      const int failure = sqlite3_extended_errcode(db_);
      std::string why = fmt::format("cannot create the table: {}", sqlite3_errmsg(db_));
      if (sqlite3_get_autocommit(db_) == 0) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      }
      return give_up(IsDamage(failure) ? OpenOutcome::kUnreadable : OpenOutcome::kUnavailable, std::move(why));
    }
  }

  // Preparing every statement Save() will use proves the table has the shape we write, before anything is
  // written.
  for (const char* sql : {kSelectSql, kUpsertSql, kDeleteSql}) {
    Statement statement;
    rc = Prepare(db_, sql, statement);
    if (rc != SQLITE_OK) {
      // A missing column or table makes preparing fail with SQLITE_ERROR, which IsDamage does not
      // count as damage, so it is turned into the unreadable outcome here.
      if ((rc & 0xff) == SQLITE_ERROR) {
        return give_up(OpenOutcome::kUnreadable,
                       fmt::format("its prefs table has another shape ({})", sqlite3_errmsg(db_)));
      }
      return sqlite_failure(rc);
    }
  }

  if (const OpenOutcome loaded = LoadAll(reason); loaded != OpenOutcome::kLoaded) {
    return give_up(loaded, reason);
  }

  // WAL makes a commit one append, so a kill mid-save leaves the last completed save intact; FULL syncs each
  // commit. Without WAL (a filesystem lacking shared memory) commits are still atomic, only slower.
  if (rc = QueryText(db_, "PRAGMA journal_mode = WAL", text); rc != SQLITE_OK || text != "wal") {
    log::Warn("Save store {} does not use a write-ahead log ({}); saving is slower but still safe", file_.string(),
              rc != SQLITE_OK ? std::string(sqlite3_errmsg(db_)) : "journal mode " + text);
  }
  sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  // The file has passed the checks, so closing may again fold the WAL into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // SQLite falls back to read-only access when the file is write-protected. The values are still
  // usable, so this counts as loaded.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    log::Error("Save store {} is read-only: this session's changes cannot be saved", file_.string());
  }
  return OpenOutcome::kLoaded;
}

// One bad row rejects the whole file, so a partly understood store is not later saved over. Rows
// read before it stay in values_ until give_up clears them.
KeyValueStore::OpenOutcome KeyValueStore::LoadAll(std::string& reason) {
  Statement select;
  int rc = Prepare(db_, kSelectSql, select);
  if (rc != SQLITE_OK) {
    reason = Message(db_, rc);
    return IsDamage(rc) ? OpenOutcome::kUnreadable : OpenOutcome::kUnavailable;
  }
  auto bad_row = [&](const std::string& key, const char* what) {
    reason = fmt::format("the entry \"{}\" {}", key, what);
    return OpenOutcome::kUnreadable;
  };
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      reason = "an entry has no text key";
      return OpenOutcome::kUnreadable;
    }
    // The length comes from SQLite and not from a terminator, so a key containing a zero byte is
    // kept whole.
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
      return bad_row(key, "has no kind");
    }
    const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
    // The type is taken before the value is read, because reading a column as another type may
    // convert it and make its type meaningless.
    const int type = sqlite3_column_type(row, 2);
    if (kind == kKindInt) {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER) {
        return bad_row(key, "is marked as a whole number but holds something else");
      }
      // SQLite integers have 64 bits: 3000000000 fits there but exceeds INT_MAX (2147483647), and
      // a plain cast would change the number.
      if (value < INT_MIN || value > INT_MAX) {
        return bad_row(key, "holds a whole number too large for the game");
      }
      values_[key] = static_cast<int>(value);
    } else if (kind == kKindFloat) {
      if (type == SQLITE_NULL) {
        values_[key] = std::numeric_limits<float>::quiet_NaN();
      } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
        values_[key] = static_cast<float>(sqlite3_column_double(row, 2));
      } else {
        return bad_row(key, "is marked as a number but holds something else");
      }
    } else if (kind == kKindString) {
      if (type != SQLITE_TEXT) {
        return bad_row(key, "is marked as text but holds something else");
      }
      values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                                 static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
    } else {
      return bad_row(key, "has an unknown kind");
    }
  }
  // The loop also ends on an error, so anything but SQLITE_DONE means the rows read are
  // incomplete.
  if (rc != SQLITE_DONE) {
    reason = Message(db_, rc);
    return IsDamage(rc) ? OpenOutcome::kUnreadable : OpenOutcome::kUnavailable;
  }
  return OpenOutcome::kLoaded;
}

void KeyValueStore::CloseDatabase() {
  if (db_ != nullptr) {
    // The v2 call matters: give_up can close while a statement in OpenDatabase is still alive. The
    // connection then lingers until that statement is finalized, where sqlite3_close would refuse.
    sqlite3_close_v2(db_);
    // Clearing the pointer makes a second call harmless and tells Save() that there is no store.
    db_ = nullptr;
  }
}

// Renames the store and its companions as a group. True means that the old path is free for a new
// store; false means that the constructor must not start one.
bool KeyValueStore::SetAside(const std::string& reason) {
  CloseDatabase();
  values_.clear();
  const fs::path base = WithSuffix(file_, (".unreadable-" + Timestamp()).c_str());
  fs::path target;
  int error = EEXIST;
  // Starts as EEXIST to enter the loop and goes on while the name is taken: first the base name,
  // then base-2, base-3 and so on up to base-999. Success or a different error ends it.
  for (int n = 1; n < 1000 && error == EEXIST; ++n) {
    target = n == 1 ? base : WithSuffix(base, ("-" + std::to_string(n)).c_str());
    bool taken = Exists(target);
    for (const char* companion : kCompanions) {
      // The name must be free for the companions too, or one of them could fail to follow the main
      // file later.
      taken = taken || Exists(WithSuffix(target, companion));
    }
    error = taken ? EEXIST : MoveWithoutReplacing(file_, target);
  }
  if (error != 0) {
    ReportToPlayer(
        fmt::format("Save store {} cannot be read ({}) and cannot be moved aside ({}); it is left as it "
                    "is, and this session keeps changes in memory only and cannot save them",
                    file_.string(), reason, std::strerror(error)));
    return false;
  }
  // Recorded as soon as the main file has moved, so setAsidePath() is right even if a companion
  // fails below.
  setAside_ = target;
  for (const char* companion : kCompanions) {
    const fs::path from = WithSuffix(file_, companion);
    if (!Exists(from)) {
      continue;
    }
    if (const int moveError = MoveWithoutReplacing(from, WithSuffix(target, companion)); moveError != 0) {
      ReportToPlayer(
          fmt::format("Save store {} cannot be read ({}); it was moved to {}, but {} could not follow it "
                      "({}), so no new store is started beside it; this session keeps changes in memory "
                      "only and cannot save them",
                      file_.string(), reason, target.string(), from.string(), std::strerror(moveError)));
      return false;
    }
  }
  ReportToPlayer(fmt::format("Save store {} cannot be read ({}); it was moved to {} and an empty store was started",
                             file_.string(), reason, target.string()));
  return true;
}

}  // namespace engine
