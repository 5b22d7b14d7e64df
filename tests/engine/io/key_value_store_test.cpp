/*
 * Tests a typed key-value store kept in an SQLite file: what it reads back, what survives a kill
 * or a failed save, and what it does with files it cannot use. Changes live in memory until Save()
 * writes them in one piece, so the tests keep comparing three views: the open store, a second
 * store on the same file, and the raw bytes. Stores are closed by scope before a file is damaged
 * or compared, while RawDb goes around the store to cause trouble. Each test works in its own
 * TempDir and shares no state with the others.
 */
#include "engine/io/key_value_store.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, KeyValueStore::Value>;
using testing_support::HoldsBytes;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// A plain SQLite connection to the store's file, for files and faults the store itself never makes.
class RawDb {
 public:
  // sqlite3_open creates the file if there is none, which the damaged-file cases use to build
  // databases from nothing. EXPECT is used because the ASSERT macros return from the function,
  // which a constructor does not allow.
  explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << file; }
  ~RawDb() { sqlite3_close(db_); }
  // A copy would close the same connection a second time.
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  // sqlite3_exec runs all statements of a text separated by semicolons, so a table and its rows
  // can be made in one call.
  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error != nullptr ? error : "");
    // The message is allocated by SQLite and must go back through its own function, which accepts
    // null when there was no error.
    sqlite3_free(error);
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string Describe(const Entries& entries) {
  std::ostringstream out;
  for (const auto& [key, value] : entries) {
    out << key << "=";
    std::visit([&](const auto& v) { out << v; }, value);
    // The kind is printed because the number 1 and the text "1" would otherwise look the same in a
    // failure message.
    out << " (kind " << value.index() << ") ";
  }
  return out.str();
}

// Value by value, with NaN equal to NaN and -0 unequal to +0: both must survive the trip through the file.
testing::AssertionResult SameEntries(const Entries& actual, const Entries& expected) {
  bool same = actual.size() == expected.size();
  // Both maps are sorted by key, so walking them side by side pairs equal keys. The size was
  // compared first, so the second iterator cannot run past its end.
  for (auto a = actual.begin(), e = expected.begin(); same && a != actual.end(); ++a, ++e) {
    // The kinds must match before the values are taken out: std::get would throw if the second
    // entry did not hold a float.
    same = a->first == e->first && a->second.index() == e->second.index();
    if (same && std::holds_alternative<float>(a->second)) {
      const float x = std::get<float>(a->second);
      const float y = std::get<float>(e->second);
      // Plain == gets both special cases wrong for this purpose: it calls NaN unequal to itself
      // and -0 equal to +0.
      same = (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    } else if (same) {
      same = a->second == e->second;
    }
  }
  if (same) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "entries are " << Describe(actual) << "\nexpected   " << Describe(expected);
}

// The check takes a const store because it runs twice, first on the changed store and then on a
// reopened one, and must not alter what it looks at.
struct TypedCase {
  const char* name;
  std::function<void(KeyValueStore&)> change;
  std::function<void(const KeyValueStore&)> check;
};

// Each case starts from a saved store holding base_int=1 and base_str="base", changes it, and must read the
// same before Save() (from memory), and after Save() from a new store on the same file; until Save() the file
// must not have changed at all.
TEST(KeyValueStoreTest, TypedValuesReadTheSameFromMemoryAndAfterReopening) {
  // The length is given because the text would otherwise end at the zero byte and hold just "a".
  const std::string withNul("a\0b", 3);
  const std::vector<TypedCase> cases = {
      {"missing keys read the fallback", [](KeyValueStore&) {},
       [](const KeyValueStore& s) {
         EXPECT_FALSE(s.HasKey("nope"));
         EXPECT_EQ(s.GetInt("nope", 7), 7);
         EXPECT_EQ(s.GetFloat("nope", 2.5f), 2.5f);
         EXPECT_EQ(s.GetString("nope", "fallback"), "fallback");
         EXPECT_EQ(s.GetInt("base_int"), 1);
         EXPECT_EQ(s.GetString("base_str"), "base");
       }},
      {"every kind keeps its exact value",
       [&](KeyValueStore& s) {
         s.SetInt("negative", -42);
         s.SetInt("min", INT_MIN);
         s.SetInt("max", INT_MAX);
         s.SetFloat("tenth", 0.1f);
         s.SetFloat("huge", std::numeric_limits<float>::max());
         // The smallest float above zero; any rounding on the way through the file would turn it
         // into 0 or a different value.
         s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
         s.SetFloat("minus_zero", -0.0f);
         s.SetFloat("infinite", std::numeric_limits<float>::infinity());
         // SQLite turns a NaN bound as a number into NULL, so this value would be lost if it were
         // written as a plain real.
         s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
         s.SetString("unicode", "Grüße, 世界");
         s.SetString("nul", withNul);
         s.SetString("empty", "");
       },
       [&](const KeyValueStore& s) {
         EXPECT_EQ(s.GetInt("negative"), -42);
         EXPECT_EQ(s.GetInt("min"), INT_MIN);
         EXPECT_EQ(s.GetInt("max"), INT_MAX);
         EXPECT_EQ(s.GetFloat("tenth"), 0.1f);
         EXPECT_EQ(s.GetFloat("huge"), std::numeric_limits<float>::max());
         EXPECT_EQ(s.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
         // The fallback is positive, so a lost key fails here as surely as a lost sign.
         EXPECT_TRUE(std::signbit(s.GetFloat("minus_zero", 1.0f)));
         EXPECT_EQ(s.GetFloat("infinite"), std::numeric_limits<float>::infinity());
         EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
         EXPECT_EQ(s.GetString("unicode"), "Grüße, 世界");
         EXPECT_EQ(s.GetString("nul"), withNul);
         EXPECT_TRUE(s.HasKey("empty"));
         // An empty string is a value and not an absent key, so the fallback must not be used.
         EXPECT_EQ(s.GetString("empty", "fallback"), "");
       }},
      {"a key of another kind reads the fallback",
       [](KeyValueStore& s) {
         s.SetInt("i", 5);
         s.SetFloat("f", 1.5f);
         // Text that looks like a number, to show that reading it as one does not convert it.
         s.SetString("s", "7");
       },
       [](const KeyValueStore& s) {
         EXPECT_EQ(s.GetFloat("i", -1.0f), -1.0f);
         EXPECT_EQ(s.GetString("i", "fallback"), "fallback");
         EXPECT_EQ(s.GetInt("f", -1), -1);
         EXPECT_EQ(s.GetString("f", "fallback"), "fallback");
         EXPECT_EQ(s.GetInt("s", -1), -1);
         EXPECT_EQ(s.GetFloat("s", -1.0f), -1.0f);
       }},
      {"writing another kind replaces the old value",
       [](KeyValueStore& s) {
         // The two seeded keys swap kinds, so rows already in the file have to change their kind
         // along with their value.
         s.SetString("base_int", "now text");
         s.SetInt("base_str", 9);
       },
       [](const KeyValueStore& s) {
         EXPECT_EQ(s.GetInt("base_int", -1), -1);
         EXPECT_EQ(s.GetString("base_int"), "now text");
         EXPECT_EQ(s.GetString("base_str", "fallback"), "fallback");
         EXPECT_EQ(s.GetInt("base_str"), 9);
       }},
      {"deleted keys are gone, others stay",
       [](KeyValueStore& s) {
         s.DeleteKey("base_int");
         // Deleting a key that was never set is allowed and changes nothing.
         s.DeleteKey("never_there");
         s.SetInt("brief", 1);
         // Set and deleted between two saves, so this key must not turn up in the file at all.
         s.DeleteKey("brief");
       },
       [](const KeyValueStore& s) {
         EXPECT_FALSE(s.HasKey("base_int"));
         EXPECT_EQ(s.GetInt("base_int", -1), -1);
         EXPECT_FALSE(s.HasKey("brief"));
         EXPECT_FALSE(s.HasKey("never_there"));
         EXPECT_EQ(s.GetString("base_str"), "base");
       }},
      {"a key deleted and set again keeps the new value",
       [](KeyValueStore& s) {
         s.DeleteKey("base_int");
         s.SetInt("base_int", 3);
       },
       [](const KeyValueStore& s) { EXPECT_EQ(s.GetInt("base_int"), 3); }},
      {"delete all leaves nothing", [](KeyValueStore& s) { s.DeleteAll(); },
       [](const KeyValueStore& s) {
         EXPECT_TRUE(s.Entries().empty());
         EXPECT_FALSE(s.HasKey("base_int"));
       }},
      {"keys set after delete all are kept, those before are not",
       [](KeyValueStore& s) {
         s.SetInt("early", 1);
         // Clears "early", which is only in memory, as well as the seeded keys, which are in the
         // file; "after" is set later and must not be swept away when the clearing is saved.
         s.DeleteAll();
         s.SetInt("after", 2);
       },
       [](const KeyValueStore& s) {
         EXPECT_EQ(s.Entries().size(), 1u);
         EXPECT_EQ(s.GetInt("after"), 2);
         EXPECT_FALSE(s.HasKey("early"));
         EXPECT_FALSE(s.HasKey("base_str"));
       }},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The folder does not exist yet, so the store has to create it before the file.
    const fs::path file = dir.path() / "not-yet-there" / "prefs.sqlite";
    {
      KeyValueStore seed(file);
      seed.SetInt("base_int", 1);
      seed.SetString("base_str", "base");
      ASSERT_TRUE(seed.Save());
    }
    KeyValueStore store(file);
    ASSERT_FALSE(store.setAsidePath());
    // Taken before the change, this is what the file must still hold until Save().
    const Entries saved = store.Entries();
    c.change(store);
    c.check(store);
    {
      // A second store reads the file while the first is open with unsaved changes, so it sees
      // what is on disk and not what is in memory.
      KeyValueStore onDisk(file);
      EXPECT_TRUE(SameEntries(onDisk.Entries(), saved)) << "changes reached the file before Save()";
    }
    ASSERT_TRUE(store.Save());
    KeyValueStore reopened(file);
    EXPECT_FALSE(reopened.setAsidePath());
    // The same check as before the save, now on values that came from the file.
    c.check(reopened);
    EXPECT_TRUE(SameEntries(reopened.Entries(), store.Entries()));
  }
}

// Runs in the forked child: saves for ever, acknowledging each completed Save() on the pipe.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int ackFd) {
  // Opened after the fork, because an SQLite connection must not be carried from one process into
  // another.
  KeyValueStore store(file);
  if (store.setAsidePath()) {
    // _exit ends the child without the exit handlers and buffered output it inherited from the
    // test process. Each code marks one way to stop: 3 for a file set aside, 2 for a failed save,
    // 4 for a failed acknowledgement, 0 for running out of rounds.
    _exit(3);
  }
  // Goes on from the number in the file, so that numbers keep rising across rounds and the parent
  // can compare them.
  int counter = store.GetInt("counter");
  for (int n = 0; n < 1'000'000; ++n) {
    ++counter;
    store.SetInt("counter", counter);
    // The other values follow from the counter, so a half-written save gives itself away: counter
    // 9 goes with 4.5, "save 9" and slot1 = 9.
    store.SetFloat("half", static_cast<float>(counter) * 0.5f);
    store.SetString("label", "save " + std::to_string(counter));
    store.SetInt("slot" + std::to_string(counter % 8), counter);
    if (!store.Save()) {
      _exit(2);
    }
    // Sent only after Save() has returned true, so a number in the pipe stands for a save that is
    // already complete. Writes this small go into a pipe whole or not at all.
    if (write(ackFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) {
      _exit(4);
    }
  }
  _exit(0);
}

// Reads acknowledged counters until the deadline passes (or, without one, until the writer's end closes).
void ReadAcks(int fd, std::optional<std::chrono::steady_clock::time_point> deadline, int& last) {
  std::string buffer;
  for (;;) {
    // To poll, a negative timeout means to wait without limit.
    int timeoutMs = -1;
    if (deadline) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      // Whole milliseconds only: with less than one left the count is 0 and reading stops.
      if (left.count() <= 0) {
        return;
      }
      timeoutMs = static_cast<int>(left.count());
    }
    pollfd ready{fd, POLLIN, 0};
    // Zero ready descriptors means that the deadline came with nothing to read.
    if (poll(&ready, 1, timeoutMs) == 0) {
      return;
    }
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    // Zero bytes mean that the last writing end is closed, which is the way out when there is no
    // deadline.
    if (got <= 0) {
      return;
    }
    buffer.append(chunk, static_cast<std::size_t>(got));
    // One read may bring many counters, and the last complete one wins. A piece shorter than an
    // int stays in the buffer for the next read.
    while (buffer.size() >= sizeof(int)) {
      std::memcpy(&last, buffer.data(), sizeof(int));
      buffer.erase(0, sizeof(int));
    }
  }
}

TEST(KeyValueStoreTest, KilledWriterKeepsEveryAcknowledgedSaveWhole) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  // The fixed seed gives the same delays in each run, though where a kill lands still depends on
  // the machine.
  std::mt19937 random(20240611);
  // Some kills land while the child is still opening (or creating) the store, most in the middle of saving.
  std::uniform_int_distribution<int> delayMs(0, 150);
  int acknowledged = 0;
  int roundsWithSaves = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Counted from before the fork, so starting the child and opening the store use up part of the
    // delay.
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(fds[0]);
      SaveUntilKilled(file, fds[1]);
    }
    // The parent must give up its copy of the writing end, or the read without a deadline below
    // would never see the pipe close.
    close(fds[1]);
    const int before = acknowledged;
    ReadAcks(fds[0], killAt, acknowledged);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child may have acknowledged more saves between the deadline and the kill. They are still
    // in the pipe, and now that the child is gone, reading to the end is sure to finish.
    ReadAcks(fds[0], std::nullopt, acknowledged);
    close(fds[0]);
    // Had the child ended by itself, its exit code would show here and the round would say nothing
    // about kills.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;
    if (acknowledged > before) {
      ++roundsWithSaves;
    }

    // Closed at the end of the round, so no connection is open in the parent when it forks again.
    KeyValueStore store(file);
    ASSERT_FALSE(store.setAsidePath()) << "a kill left a file the store could not read";
    const int stored = store.GetInt("counter");
    // The save in flight at the kill may have committed without being acknowledged, never more than that one.
    EXPECT_GE(stored, acknowledged);
    // If 41 was the last number acknowledged, the file may hold 41, or 42 if the kill came between
    // the commit and the acknowledgement. It cannot hold 43, as the child waits for one write
    // before the next save.
    EXPECT_LE(stored, acknowledged + 1);
    // Zero means that no save has completed in any round so far, so the other keys do not exist
    // yet.
    if (stored > 0) {
      EXPECT_EQ(store.GetFloat("half"), static_cast<float>(stored) * 0.5f);
      EXPECT_EQ(store.GetString("label"), "save " + std::to_string(stored));
      EXPECT_EQ(store.GetInt("slot" + std::to_string(stored % 8)), stored);
    }
    // The next writer counts on from what the file holds, including an unacknowledged last save.
    acknowledged = std::max(acknowledged, stored);
  }
  EXPECT_GE(roundsWithSaves, 5) << "too few kills fell between saves for the test to mean anything";
}

// A way to make Save() fail from outside through a second connection, and the way to undo it so
// that a later save can work.
struct Fault {
  const char* name;
  std::function<void(RawDb&)> inject;
  std::function<void(RawDb&)> release;
};

TEST(KeyValueStoreTest, FailedSaveKeepsChangesAndTheFileUnchangedUntilALaterSaveSucceeds) {
  const std::vector<Fault> faults = {
      // As root a read-only folder still accepts writes, so the disk refusing is played by another writer.
      {"another connection holds the write lock", [](RawDb& db) { db.Exec("BEGIN IMMEDIATE"); },
       [](RawDb& db) { db.Exec("ROLLBACK"); }},
      // Keys are written in order, so "gone", "keep" and "text" are already written when "zz_last" fails.
      {"a write fails after earlier rows of the same save",
       [](RawDb& db) {
         // RAISE(ABORT) undoes the failing insert alone and leaves the transaction open with the
         // earlier rows in it, so it takes a rollback of the whole save to keep them out of the
         // file.
         db.Exec(
             "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'zz_last' "
             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
       },
       [](RawDb& db) { db.Exec("DROP TRIGGER refuse"); }},
  };
  // The file as seeded. Against it the test deletes one key, changes two and adds one, so a
  // partial save of any sort would show.
  const Entries saved = {{"gone", 2}, {"keep", 1}, {"text", std::string("old")}};

  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    {
      KeyValueStore seed(file);
      seed.SetInt("gone", 2);
      seed.SetInt("keep", 1);
      seed.SetString("text", "old");
      ASSERT_TRUE(seed.Save());
    }
    KeyValueStore store(file);
    // Opened after the store has read its values, so the fault meets the save and not the loading.
    RawDb other(file);
    store.DeleteKey("gone");
    store.SetInt("keep", 5);
    store.SetString("text", "new");
    store.SetInt("zz_last", 1);
    Entries expected = store.Entries();

    fault.inject(other);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(SameEntries(store.Entries(), expected)) << "a failed save changed the values in memory";
    {
      // In the first case the write lock is still held here; it keeps out other writers but not
      // readers, so the store must open without setting the file aside.
      KeyValueStore onDisk(file);
      EXPECT_FALSE(onDisk.setAsidePath());
      EXPECT_TRUE(SameEntries(onDisk.Entries(), saved)) << "a failed save left part of its changes in the file";
    }

    fault.release(other);
    // A change made after the failure has to be saved together with those that the failed save
    // kept back.
    store.SetFloat("later", 2.5f);
    expected["later"] = 2.5f;
    ASSERT_TRUE(store.Save());
    KeyValueStore reopened(file);
    EXPECT_TRUE(SameEntries(reopened.Entries(), expected));
  }
}

// Prepares a file that the store must refuse to use; it runs before the store under test is
// opened.
struct DamagedCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

// The store closes on return, so callers can then edit one row of an otherwise good file with a
// connection of their own.
void SaveOneOfEach(const fs::path& file) {
  KeyValueStore store(file);
  store.SetInt("lives", 3);
  store.SetFloat("volume", 0.5f);
  store.SetString("name", "Pip");
  ASSERT_TRUE(store.Save());
}

TEST(KeyValueStoreTest, UnreadableFileIsMovedAsideUntouchedAndAFreshStoreWorks) {
  const std::vector<DamagedCase> cases = {
      {"not a database",
       [](const fs::path& file) {
         std::string garbage = "these are not the bytes of a save store\n";
         for (int i = 0; i < 4096; ++i) {
           // 37 is odd, so the products modulo 256 go through all 256 byte values before
           // repeating, zero included; 4096 steps do that 16 times.
           garbage += static_cast<char>((i * 37) & 0xff);
         }
         WriteBytes(file, garbage);
         fs::path wal = file;
         // += appends to the file name itself, whereas / would start a new path component.
         wal += "-wal";
         WriteBytes(wal, "a stray write-ahead log that belongs to the file above");
       }},
      {"a prefs table of another shape",
       [](const fs::path& file) {
         // The temporary connection closes at the end of the statement, so nothing holds the file
         // when the store opens it.
         RawDb(file).Exec("CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', x'00')");
       }},
      {"a prefs table without a unique key",
       [](const fs::path& file) {
         // The column names are right and the row is plausible; what it lacks is the rule that a
         // key occurs once.
         RawDb(file).Exec("CREATE TABLE prefs(key TEXT, kind INTEGER, value); INSERT INTO prefs VALUES('a', 0, 1)");
       }},
      {"another program's database",
       [](const fs::path& file) {
         // A healthy database with no prefs table, so it is the contents and not damage that make
         // it unusable.
         RawDb(file).Exec("CREATE TABLE scores(level INTEGER, best INTEGER); INSERT INTO scores VALUES(1, 300)");
       }},
      {"a row of unknown kind",
       [](const fs::path& file) {
         SaveOneOfEach(file);
         RawDb(file).Exec("UPDATE prefs SET kind = 9 WHERE key = 'lives'");
       }},
      {"a whole number holding text",
       [](const fs::path& file) {
         SaveOneOfEach(file);
         // SQLite lets a column hold any type of value, so the row can say it is a whole number
         // and carry text.
         RawDb(file).Exec("UPDATE prefs SET value = 'three' WHERE key = 'lives'");
       }},
      {"a whole number too large for the game",
       [](const fs::path& file) {
         SaveOneOfEach(file);
         // 1 << 40 is 1099511627776: fine for SQLite's 64-bit integers, but far above INT_MAX,
         // 2147483647.
         RawDb(file).Exec("UPDATE prefs SET value = 1 << 40 WHERE key = 'lives'");
       }},
      // Reading every row never touches the key index, yet the next save would trip over it.
      {"a damaged key index",
       [](const fs::path& file) {
         {
           KeyValueStore store(file);
           for (int i = 0; i < 300; ++i) {
             store.SetString("key" + std::to_string(i), std::string(40, 'x'));
           }
           ASSERT_TRUE(store.Save());
         }
         int rootPage = 0;
         int pageSize = 0;
         {
           sqlite3* db = nullptr;
           ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
           sqlite3_stmt* query = nullptr;
           // Asks SQLite where the index that it made for the key column begins, and how large a
           // page is, so that exactly that page can be overwritten.
           sqlite3_prepare_v2(db,
                              "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                              "WHERE type = 'index'",
                              -1, &query, nullptr);
           ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
           rootPage = sqlite3_column_int(query, 0);
           pageSize = sqlite3_column_int(query, 1);
           sqlite3_finalize(query);
           sqlite3_close(db);
         }
         std::string bytes = ReadBytes(file);
         // Page 1 holds the file header and the schema; damaging it would test an unreadable file
         // instead of a bad index.
         ASSERT_GT(rootPage, 1);
         ASSERT_LE(static_cast<std::size_t>(rootPage * pageSize), bytes.size());
         // Pages count from 1, so root page 3 with 4096-byte pages starts at byte 8192. Just one
         // page is overwritten, and the table's own rows stay readable.
         std::fill_n(bytes.begin() + (rootPage - 1) * pageSize, pageSize, '\xab');
         WriteBytes(file, bytes);
       }},
      {"a truncated file",
       [](const fs::path& file) {
         {
           KeyValueStore store(file);
           for (int i = 0; i < 300; ++i) {
             store.SetString("key" + std::to_string(i), std::string(200, 'x'));
           }
           ASSERT_TRUE(store.Save());
         }
         // The values alone take 300 times 200, or 60000 bytes, so the cut keeps the header but
         // loses pages that the database still refers to.
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
  };

  // The stamp is eight digits, a dash and six digits. regex_match below compares the whole name,
  // so nothing may follow it when no earlier file has taken that name.
  const std::regex asideName(R"(prefs\.sqlite\.unreadable-\d{8}-\d{6})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    fs::path wal = file;
    wal += "-wal";
    c.make(file);
    // Read after the damage and before the store opens, to compare with the file that was moved.
    const std::string bytes = ReadBytes(file);
    // A log next to the database is part of it, so if there is one it must move along under the
    // matching name. Left behind, it would sit beside the fresh store's file.
    const bool hadWal = fs::exists(wal);
    const std::string walBytes = hadWal ? ReadBytes(wal) : "";

    testing::internal::CaptureStderr();
    std::optional<fs::path> aside;
    {
      KeyValueStore store(file);
      // Copied out, because the store is gone by the time the path is checked.
      aside = store.setAsidePath();
      EXPECT_TRUE(store.Entries().empty());
      store.SetInt("fresh", 1);
      // Saving writes a new file under the original name, which is possible only once the old one
      // is out of the way.
      EXPECT_TRUE(store.Save());
    }
    const std::string printed = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->parent_path(), file.parent_path());
    EXPECT_TRUE(std::regex_match(aside->filename().string(), asideName)) << *aside;
    EXPECT_TRUE(HoldsBytes(*aside, bytes)) << "the unreadable file was changed";
    if (hadWal) {
      fs::path asideWal = *aside;
      asideWal += "-wal";
      EXPECT_TRUE(HoldsBytes(asideWal, walBytes)) << "the write-ahead log did not move with its file";
    }
    // The message has to name both places, so that a player can find the old file again.
    EXPECT_NE(printed.find(file.string()), std::string::npos) << printed;
    EXPECT_NE(printed.find(aside->string()), std::string::npos) << printed;

    // Opening again shows that the replacement is a sound store and is not itself set aside.
    KeyValueStore reopened(file);
    EXPECT_FALSE(reopened.setAsidePath());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
  }
}

TEST(KeyValueStoreTest, LaterUnreadableFilesNeverReplaceOneSetAsideBefore) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  // Quick succession puts several set-asides in the same second, so they share a timestamp.
  std::map<fs::path, std::string> asides;
  for (int i = 0; i < 3; ++i) {
    // Clears what the previous round's store may have left beside the file, so that each round
    // starts with the garbage file alone.
    for (const char* companion : {"-wal", "-shm"}) {
      fs::path path = file;
      path += companion;
      fs::remove(path);
    }
    // The number gives each file bytes of its own, so one file standing in for another would be
    // noticed.
    const std::string garbage = "garbage number " + std::to_string(i) + std::string(600, '#');
    WriteBytes(file, garbage);
    KeyValueStore store(file);
    ASSERT_TRUE(store.setAsidePath());
    // emplace reports false if the path is already in the map, that is, if two files were given
    // the same name.
    EXPECT_TRUE(asides.emplace(*store.setAsidePath(), garbage).second)
        << "set aside twice to " << *store.setAsidePath();
  }
  // Compared only after the last round, so that a later file written over an earlier one shows.
  for (const auto& [path, garbage] : asides) {
    EXPECT_TRUE(HoldsBytes(path, garbage));
  }
}

TEST(KeyValueStoreTest, StoreFromANewerBuildIsLeftAloneAndNothingIsSaved) {
  TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite";
  // user_version is a number that SQLite keeps in the file for the application's use; here it is
  // set to 2, which the store must take as newer than its own.
  RawDb(file).Exec(
      "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
      "INSERT INTO prefs VALUES('lives', 0, 3); PRAGMA user_version = 2;");
  const std::string bytes = ReadBytes(file);

  testing::internal::CaptureStderr();
  KeyValueStore store(file);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(store.setAsidePath());
  // The file has lives = 3, yet nothing of it is loaded, so the value read below can come only
  // from memory.
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_NE(printed.find("newer version"), std::string::npos) << printed;
  store.SetInt("lives", 1);
  EXPECT_EQ(store.GetInt("lives"), 1);
  EXPECT_FALSE(store.Save());
  // Neither opening the store nor the refused save may change a single byte.
  EXPECT_TRUE(HoldsBytes(file, bytes));
}

TEST(KeyValueStoreTest, StoreWhoseFolderCannotBeMadeWorksInMemoryAndRefusesToSave) {
  TempDir dir;
  // A file where the folder should be defeats root too, unlike permissions.
  WriteBytes(dir.path() / "blocker", "a file, not a folder");
  testing::internal::CaptureStderr();
  // The path runs through a plain file, so creating the folder fails whatever rights the process
  // has.
  KeyValueStore store(dir.path() / "blocker" / "prefs.sqlite");
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find((dir.path() / "blocker").string()), std::string::npos) << printed;
  EXPECT_FALSE(store.setAsidePath());
  store.SetString("name", "Pip");
  EXPECT_EQ(store.GetString("name"), "Pip");
  EXPECT_FALSE(store.Save());
  // The refused save must not cost the player the values in memory.
  EXPECT_EQ(store.GetString("name"), "Pip");
  EXPECT_TRUE(HoldsBytes(dir.path() / "blocker", "a file, not a folder"));
}

}  // namespace
}  // namespace engine
