// The preferences dialog: the boxes it shows for stored options, the options it stores (bits it
// does not show kept), what it refuses, and the values that reach the settings store.
#include <gtest/gtest.h>

#include "cms/versions/preferences_form.h"

namespace vexal::cms {
namespace {

// Checks the two-way conversion between a project's stored CmsPreferences and the boxes of a
// PreferencesForm. PreferencesFormFor fills the form from the stored options and the project
// folder; a test changes some fields, and ApplyPreferencesForm writes them back into the same
// preferences or returns false with a refusal text. One test also goes through the settings store,
// loading and saving under a key.
TEST(PreferencesDialog, ShowsTheDefaultsOfAProjectWithoutStoredOptions) {
  const PreferencesForm f = PreferencesFormFor(CmsPreferences{}, "C:\\WORK\\DEMO");
  EXPECT_TRUE(f.putKeep);
  EXPECT_FALSE(f.putQuiet || f.putLock || f.getLock || f.getQuiet || f.getOverwrite || f.readOnly);
  EXPECT_TRUE(f.useLogin);
  EXPECT_FALSE(f.caseUnsensitive);
  EXPECT_EQ(f.cmsDirectory, "C:\\WORK\\DEMO\\CMS");
}

TEST(PreferencesDialog, EachBoxSetsItsOwnBitAndKeepsTheOthers) {
  struct Case {
    const char* box;
    bool PreferencesForm::*field;
    int CmsPreferences::*options;
    int bit;
  };
  // The member pointers let one loop cover boxes kept in different option words. The bit alone
  // doesn't identify a box: 0x08 and 0x20 each appear for both get and put.
  const Case cases[] = {
      {"get lock always", &PreferencesForm::getLock, &CmsPreferences::getOptions, 0x02},
      {"get no messages", &PreferencesForm::getQuiet, &CmsPreferences::getOptions, 0x08},
      {"get overwrite", &PreferencesForm::getOverwrite, &CmsPreferences::getOptions, 0x20},
      {"put keep source", &PreferencesForm::putKeep, &CmsPreferences::putOptions, 0x04},
      {"put no messages", &PreferencesForm::putQuiet, &CmsPreferences::putOptions, 0x08},
      {"put lock always", &PreferencesForm::putLock, &CmsPreferences::putOptions, 0x20},
      {"read only", &PreferencesForm::readOnly, &CmsPreferences::fileOptions, 0x01},
      {"use login", &PreferencesForm::useLogin, &CmsPreferences::lockOptions, 0x01},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      CmsPreferences p;
      // This replaces the default word, so the tested bit starts clear. Checking "put keep source"
      // must then leave both 0x04 and 0x100 set.
      p.*c.options = 0x100;  // a bit of an older or newer program, not shown
      PreferencesForm f = PreferencesFormFor(p, "C:\\W");
      f.*c.field = on;
      std::string refusal;
      ASSERT_TRUE(ApplyPreferencesForm(f, "C:\\W", p, refusal)) << c.box;
      EXPECT_EQ((p.*c.options & c.bit) != 0, on) << c.box;
      EXPECT_NE(p.*c.options & 0x100, 0) << c.box << ": an unshown bit was lost";
    }
  }
}

// The word is non-zero by default, which shows as an unchecked box; checking the box stores 0.
TEST(PreferencesDialog, CaseUnsensitiveIsTheInverseOfUsersOptions) {
  CmsPreferences p;
  PreferencesForm f = PreferencesFormFor(p, "C:\\W");
  f.caseUnsensitive = true;
  std::string refusal;
  ASSERT_TRUE(ApplyPreferencesForm(f, "C:\\W", p, refusal));
  EXPECT_EQ(p.usersOptions, 0);
  EXPECT_TRUE(PreferencesFormFor(p, "C:\\W").caseUnsensitive);
}

// The steps share p and f, so each one starts from the folder the previous one stored.
TEST(PreferencesDialog, TheCmsFolder) {
  CmsPreferences p;
  PreferencesForm f = PreferencesFormFor(p, "C:\\W");
  std::string refusal;
  // The default left as shown: the project keeps following its own folder.
  ASSERT_TRUE(ApplyPreferencesForm(f, "C:\\W", p, refusal));
  EXPECT_EQ(p.cmsDirectory, "");
  // Outer blanks are trimmed before the folder is stored.
  f.cmsDirectory = "  S:\\SHARED\\CMS ";
  ASSERT_TRUE(ApplyPreferencesForm(f, "C:\\W", p, refusal));
  EXPECT_EQ(p.cmsDirectory, "S:\\SHARED\\CMS");
  // A folder once stored stays stored, even when it is the default one.
  f.cmsDirectory = "C:\\W\\CMS";
  ASSERT_TRUE(ApplyPreferencesForm(f, "C:\\W", p, refusal));
  EXPECT_EQ(p.cmsDirectory, "C:\\W\\CMS");

  const CmsPreferences before = p;
  // Blank names are refused, and so is the project folder itself, even in another letter case or
  // with a trailing backslash.
  for (const char* bad : {"", "   ", "c:\\w", "C:\\W\\"}) {
    f.cmsDirectory = bad;
    // A second, valid change goes along with the bad folder, so a form applied halfway would show
    // up in fileOptions.
    f.readOnly = true;
    EXPECT_FALSE(ApplyPreferencesForm(f, "C:\\W", p, refusal)) << bad;
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(p.fileOptions, before.fileOptions) << "a refused form changed the options";
  }
  f.cmsDirectory = "C:\\W";
  EXPECT_FALSE(ApplyPreferencesForm(f, "C:\\W", p, refusal));
  EXPECT_EQ(refusal, "Cms directory should be different from current directory");
}

TEST(PreferencesDialog, WhatIsStoredReadsBackTheSame) {
  MemorySettingsStore store;
  const std::string key = "Software\\ocm\\Vexal\\demo";
  CmsPreferences p = LoadCmsPreferences(store, key);
  PreferencesForm f = PreferencesFormFor(p, "C:\\W");
  f.putKeep = false;
  f.putLock = true;
  f.getOverwrite = true;
  f.readOnly = true;
  f.cmsDirectory = "S:\\CMS";
  std::string refusal;
  ASSERT_TRUE(ApplyPreferencesForm(f, "C:\\W", p, refusal));
  ASSERT_TRUE(SaveCmsPreferences(store, key, p));
  // Options are stored as decimal text: clearing keep (0x04) and setting lock (0x20) leaves 32.
  EXPECT_EQ(store.Get(key, "PutOptions"), "32");
  EXPECT_EQ(store.Get(key, "GetOptions"), "32");
  EXPECT_EQ(store.Get(key, "FileOptions"), "1");
  // Words the form left at their defaults are written too.
  EXPECT_EQ(store.Get(key, "LockOptions"), "1");
  EXPECT_EQ(store.Get(key, "UsersOptions"), "1");
  EXPECT_EQ(store.Get(key, "CmsDirectory"), "S:\\CMS");
  // Loads afresh, so the values compared come from the store and not from p.
  const PreferencesForm back = PreferencesFormFor(LoadCmsPreferences(store, key), "C:\\W");
  EXPECT_FALSE(back.putKeep);
  EXPECT_TRUE(back.putLock && back.getOverwrite && back.readOnly);
  EXPECT_EQ(back.cmsDirectory, "S:\\CMS");
}

}  // namespace
}  // namespace vexal::cms
