// The registry store against Wine's registry: long values, key deletion, subkeys and values
// that are not text. Everything happens under a key of its own, removed afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "platform/win32/registry_settings_store.h"

namespace vexal {
namespace {

// Writes values and keys with RegistrySettingsStore under one key per process and reads them back,
// going to the registry API directly where the store cannot produce the data. Key builds the full
// paths, since this store has no base of its own. Each test leaves its keys to the destructor,
// whose body runs while store and base_ are both still alive.
class RegistryStoreTest : public ::testing::Test {
 protected:
  RegistryStoreTest() : base_("Software\\VexalTest" + std::to_string(GetCurrentProcessId())) {}
  ~RegistryStoreTest() override { store.DeleteKey(base_); }
  std::string Key(const std::string& sub = {}) const { return sub.empty() ? base_ : base_ + "\\" + sub; }

  RegistrySettingsStore store;

 private:
  std::string base_;
};

TEST_F(RegistryStoreTest, ValuesOfAnyLengthReadBackWhole) {
  // Length 0 must come back as a present, empty string. A reader with a fixed 512-byte buffer
  // would fail around 511 to 513, and 70000 does not fit in 16 bits.
  for (std::size_t length : {0u, 1u, 511u, 512u, 513u, 70000u}) {
    std::string text(length, 'a');
    // The alphabet repeats every 26 characters, which does not divide 512: index 512 holds 's',
    // not 'a', so a block read twice or dropped shows up as a mismatch.
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    const std::string name = "V" + std::to_string(length);
    ASSERT_TRUE(store.Set(Key(), name, text)) << length;
    auto back = store.Get(Key(), name);
    ASSERT_TRUE(back) << length;
    EXPECT_EQ(*back, text) << length;
  }
}

TEST_F(RegistryStoreTest, OverwritingAndMissingValues) {
  ASSERT_TRUE(store.Set(Key(), "Name", std::string(70000, 'x')));
  // A much shorter text over a long one must leave no tail of the old value.
  ASSERT_TRUE(store.Set(Key(), "Name", "short"));
  EXPECT_EQ(store.Get(Key(), "Name"), "short");
  EXPECT_EQ(store.Get(Key(), "name"), "short");  // names compare without case
  EXPECT_FALSE(store.Get(Key(), "Missing"));
  EXPECT_FALSE(store.Get(Key("NoSuchKey"), "Name"));
  EXPECT_NE(store.LastError(), 0);
}

TEST_F(RegistryStoreTest, ValuesThatAreNotTextReadAsMissing) {
  // Creates the key first, because RegOpenKeyExA opens existing keys only.
  ASSERT_TRUE(store.Set(Key(), "Text", "1"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, Key().c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  DWORD number = 7;
  RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  // Stores three bytes without a terminator; Get must neither drop the last letter nor read past
  // the data.
  RegSetValueExA(key, "NoZero", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3);
  RegCloseKey(key);
  EXPECT_FALSE(store.Get(Key(), "Number"));
  EXPECT_EQ(store.Get(Key(), "NoZero"), "abc");
}

TEST_F(RegistryStoreTest, SetCreatesKeysAndSubkeysAreListed) {
  EXPECT_FALSE(store.KeyExists(Key("Alpha")));
  ASSERT_TRUE(store.Set(Key("Alpha"), "Name", "Alpha"));
  // Creating a nested key creates its parent too, so Beta exists and is listed while Deep is not.
  ASSERT_TRUE(store.Set(Key("Beta\\Deep"), "Name", "Deep"));
  EXPECT_TRUE(store.KeyExists(Key("Alpha")));
  EXPECT_TRUE(store.KeyExists(Key("Beta")));
  auto subkeys = store.Subkeys(Key());
  std::sort(subkeys.begin(), subkeys.end());
  EXPECT_EQ(subkeys, (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_TRUE(store.Subkeys(Key("Nothing")).empty());
}

TEST_F(RegistryStoreTest, DeleteKeyTakesItsSubkeysAlong) {
  ASSERT_TRUE(store.Set(Key("Gone"), "A", "1"));
  ASSERT_TRUE(store.Set(Key("Gone\\Child\\Grandchild"), "B", "2"));
  ASSERT_TRUE(store.Set(Key("Kept"), "C", "3"));
  EXPECT_TRUE(store.DeleteKey(Key("Gone")));
  EXPECT_FALSE(store.KeyExists(Key("Gone")));
  EXPECT_FALSE(store.KeyExists(Key("Gone\\Child")));
  EXPECT_EQ(store.Get(Key("Kept"), "C"), "3");
  EXPECT_FALSE(store.DeleteKey(Key("Gone")));
  // This store works straight under HKEY_CURRENT_USER, so an empty name would mean that whole
  // root; it is refused.
  EXPECT_FALSE(store.DeleteKey(""));
}

TEST_F(RegistryStoreTest, DeleteValueAndValueNames) {
  ASSERT_TRUE(store.Set(Key(), "One", "1"));
  // Value names may be longer than the 255 characters allowed for key names, so a name buffer of
  // that size would lose this one. It sorts first because 'N' comes before 'O'.
  ASSERT_TRUE(store.Set(Key(), std::string(300, 'N'), "2"));
  auto names = store.ValueNames(Key());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{std::string(300, 'N'), "One"}));
  EXPECT_TRUE(store.DeleteValue(Key(), "One"));
  EXPECT_FALSE(store.Get(Key(), "One"));
  EXPECT_FALSE(store.DeleteValue(Key(), "One"));
}

}  // namespace
}  // namespace vexal
