// KeyValueStoreTest: the behaviour every key-value store shares, run against each implementation.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace engine {
namespace {

using engine::testing::TempDir;

// Each test body below runs once per entry of kImplementations. The entry's factory builds a
// store, inside the fixture's own temporary folder where it needs a file, and the body then drives
// it through the KeyValueStore interface alone, so the same expectations hold for memory, file and
// fallback. Every run gets a new fixture object, so no value passes from one test to the next.
// After the body, the fixture also checks that the store logged no error or warning.
struct Implementation {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
};

const Implementation kImplementations[] = {
    {"Memory", [](const TempDir&) { return std::make_unique<MemoryStore>(); }},
    {"SqliteFile", [](const TempDir& dir) { return std::make_unique<SqliteStore>(dir.File("save.db")); }},
    // A file that cannot be used leaves the SQLite store running in memory; it must behave the
    // same.
    {"SqliteFallback",
     [](const TempDir& dir) { return std::make_unique<SqliteStore>(dir.File("missing/save.db")); }},
};

class KeyValueStoreContract : public ::testing::TestWithParam<Implementation> {
 protected:
  void SetUp() override {
    // log_ already exists here, so it takes in whatever opening the store logs; the Clear that
    // follows must come after this line.
    store_ = GetParam().make(dir_);
    log_.Clear();  // only the fallback logs on opening; what follows must be silent
  }
  // This makes silence part of every test here: deleting an unknown key or reading a value as the
  // other kind must not log either.
  void TearDown() override {
    EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "unexpected error lines";
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0) << "unexpected warning lines";
  }

  // Members are destroyed in reverse order, so store_ closes while log_ and dir_ still exist. That
  // happens after TearDown, so lines logged on closing are not checked.
  TempDir dir_;
  LogCapture log_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreContract, MissingKeysReadAsTheGivenDefault) {
  KeyValueStore& store = *store_;
  EXPECT_EQ(store.GetInt("LevelUnlock"), 0);
  EXPECT_EQ(store.GetInt("LevelUnlock", -7), -7);
  // The extreme value as a default shows that no integer is reserved to mean "missing".
  EXPECT_EQ(store.GetInt("LevelUnlock", INT_MIN), INT_MIN);
  EXPECT_EQ(store.GetString("CD"), "");
  EXPECT_EQ(store.GetString("CD", "{\"currentTrail\":0}"), "{\"currentTrail\":0}");
  EXPECT_FALSE(store.HasKey("LevelUnlock"));
  EXPECT_FALSE(store.HasKey("CD"));
  // Reading does not create the key.
  EXPECT_FALSE(store.HasKey("LevelUnlock"));
}

TEST_P(KeyValueStoreContract, IntegersReadBackExactlyAcrossTheWholeRange) {
  // 16777217 is 2^24 + 1, the first positive integer a float cannot hold: a store that passed
  // values through float would give back 16777216.
  const int values[] = {0,        1,         -1,      42,      -42,         30000,
                        16777217, 123456789, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
  KeyValueStore& store = *store_;
  for (int value : values) store.SetInt("each" + std::to_string(value), value);
  for (int value : values) {
    // The default 7 is not among the values, so a lost key cannot pass as a stored one.
    EXPECT_EQ(store.GetInt("each" + std::to_string(value), 7), value);
    // The same key overwritten in turn holds the latest value only.
    store.SetInt("Coin", value);
    EXPECT_EQ(store.GetInt("Coin", 7), value);
  }
}

// Texts and keys are stored byte for byte, whatever they contain; SQL in them is only data.
const std::vector<std::string> kTexts = {
    "",
    "plain",
    "it's",
    "\"double\" and 'single' quotes",
    "'; DROP TABLE kv; --",
    "x'); DELETE FROM kv WHERE ('1'='1",
    "?1 ?2 :key @key $key %s %d",
    "{\"listTrailsID\":[0,3,2],\"currentTrail\":3}",
    "M\xC3\xA8o \xF0\x9F\x90\xB1 \xE7\x8C\xAB",
    std::string("before\0after", 12),
    "line\nbreak\ttab\r\n",
    std::string(100000, 'z'),
};

TEST_P(KeyValueStoreContract, TextsReadBackExactly) {
  KeyValueStore& store = *store_;
  // All texts are written before any is read, so one that ran as SQL and dropped or emptied the
  // table would fail the others too.
  for (size_t i = 0; i < kTexts.size(); ++i) store.SetString("text" + std::to_string(i), kTexts[i]);
  for (size_t i = 0; i < kTexts.size(); ++i) {
    // The default differs from every text, so the stored empty text must be told apart from a
    // missing key. The comparison covers the full length: the text with a zero byte must return
    // all 12 bytes, not the 6 before it.
    std::string got = store.GetString("text" + std::to_string(i), "default");
    EXPECT_EQ(got, kTexts[i]) << "text " << i;
  }
}

TEST_P(KeyValueStoreContract, AnyTextWorksAsAKey) {
  KeyValueStore& store = *store_;
  // Adding 100 keeps the first value away from 0, which GetInt gives for a missing key.
  for (size_t i = 0; i < kTexts.size(); ++i) store.SetInt(kTexts[i], static_cast<int>(i) + 100);
  for (size_t i = 0; i < kTexts.size(); ++i) {
    EXPECT_TRUE(store.HasKey(kTexts[i])) << "key " << i;
    EXPECT_EQ(store.GetInt(kTexts[i]), static_cast<int>(i) + 100) << "key " << i;
  }
  // An empty view with no data behind it is the same key as "".
  EXPECT_EQ(store.GetInt(std::string_view{}), 100);
}

TEST_P(KeyValueStoreContract, KeysMatchExactly) {
  KeyValueStore& store = *store_;
  store.SetInt("LevelUnlock", 1);
  store.SetInt("levelUnlock", 2);
  store.SetInt("LevelUnlock ", 3);
  store.SetInt("LevelUnlock2", 4);
  // Distinct values reveal merged keys: if case were ignored this would read 2, and if trailing
  // spaces were trimmed it would read 3.
  EXPECT_EQ(store.GetInt("LevelUnlock"), 1);
  EXPECT_EQ(store.GetInt("levelUnlock"), 2);
  EXPECT_EQ(store.GetInt("LevelUnlock "), 3);
  EXPECT_EQ(store.GetInt("LevelUnlock2"), 4);
  EXPECT_FALSE(store.HasKey("LEVELUNLOCK"));
  EXPECT_FALSE(store.HasKey("Level"));
}

TEST_P(KeyValueStoreContract, ReadingAsTheOtherKindGivesTheDefault) {
  struct Case {
    const char* what;
    bool writeInt;
    int intValue;
    // Null in the integer cases; the text branch compares against it, so it must be set whenever
    // writeInt is false.
    const char* textValue;
  };
  const Case cases[] = {
      {"integer read as text", true, 5, nullptr},          {"zero read as text", true, 0, nullptr},
      {"digits read as integer", false, 0, "42"},          {"empty text read as integer", false, 0, ""},
      {"negative digits read as integer", false, 0, "-1"},
  };
  KeyValueStore& store = *store_;
  // All cases reuse the key "k", so each write also replaces what the case before it left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.writeInt) {
      store.SetInt("k", c.intValue);
      EXPECT_EQ(store.GetString("k", "default"), "default");
      EXPECT_EQ(store.GetInt("k", -9), c.intValue);
    } else {
      store.SetString("k", c.textValue);
      // -9 differs from anything parsing could yield (42, 0 or -1), so converting the text would
      // show.
      EXPECT_EQ(store.GetInt("k", -9), -9);
      EXPECT_EQ(store.GetString("k", "default"), c.textValue);
    }
    EXPECT_TRUE(store.HasKey("k"));
  }
}

TEST_P(KeyValueStoreContract, WritingTheOtherKindReplacesTheValue) {
  KeyValueStore& store = *store_;
  store.SetInt("SK", 3);
  store.SetString("SK", "{\"listSkinsID\":[0],\"currentSkin\":0}");
  EXPECT_EQ(store.GetInt("SK", -1), -1);
  EXPECT_EQ(store.GetString("SK"), "{\"listSkinsID\":[0],\"currentSkin\":0}");
  store.SetInt("SK", 4);
  // Going back to an integer must drop the text as well; a store that kept the two kinds side by
  // side would still return the old JSON on the next line.
  EXPECT_EQ(store.GetInt("SK", -1), 4);
  EXPECT_EQ(store.GetString("SK", "gone"), "gone");
}

TEST_P(KeyValueStoreContract, DeleteKeyRemovesThatKeyOnly) {
  KeyValueStore& store = *store_;
  store.SetInt("Coin", 50);
  store.SetString("AD", "{}");
  store.SetInt("Star", 3);
  store.DeleteKey("Coin");
  store.DeleteKey("AD");
  store.DeleteKey("never written");
  EXPECT_FALSE(store.HasKey("Coin"));
  EXPECT_EQ(store.GetInt("Coin", -1), -1);
  EXPECT_FALSE(store.HasKey("AD"));
  EXPECT_EQ(store.GetString("AD", "d"), "d");
  EXPECT_EQ(store.GetInt("Star"), 3);
  // A deleted key can be written again.
  store.SetInt("Coin", 7);
  EXPECT_EQ(store.GetInt("Coin"), 7);
}

TEST_P(KeyValueStoreContract, DeleteAllEmptiesTheStoreWhichStaysUsable) {
  KeyValueStore& store = *store_;
  store.SetInt("Coin", 50);
  store.SetString("CD", "{}");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Coin"));
  EXPECT_FALSE(store.HasKey("CD"));
  EXPECT_EQ(store.GetInt("Coin"), 0);
  store.DeleteAll();  // on an empty store too
  store.SetInt("Coin", 1);
  EXPECT_EQ(store.GetInt("Coin"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreContract, ::testing::ValuesIn(kImplementations),
                         [](const ::testing::TestParamInfo<Implementation>& info) {
                           // The name ends the test's full name, as in
                           // Stores/KeyValueStoreContract.KeysMatchExactly/Memory. GoogleTest
                           // requires it to be unique and made of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine
