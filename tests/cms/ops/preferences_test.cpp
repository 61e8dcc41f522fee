// CMS preferences in the settings store and the login they lead to.
#include <gtest/gtest.h>

#include "cms/ops/cms_preferences.h"

namespace vexal::cms {
namespace {

// Checks that preferences survive a trip through a settings store kept in memory, and that a login
// is found from the environment or by asking. The fake environment lets a test set the user name
// and answers the other queries with fixed values, so the result does not depend on the machine.
class FakeEnvironment : public Environment {
 public:
  std::string user;
  std::string UserName() override { return user; }
  std::optional<std::string> Variable(const std::string&) override { return std::nullopt; }
  std::string TempDirectory() override { return "."; }
  std::string ProgramDirectory() override { return "."; }
};

TEST(CmsPreferences, DefaultsRoundTripAndBadValues) {
  MemorySettingsStore store;
  const std::string key = "Software\\ocm\\Vexal\\proj";
  CmsPreferences p = LoadCmsPreferences(store, key);
  EXPECT_EQ(p.putOptions, 4);
  EXPECT_EQ(p.lockOptions, 1);
  EXPECT_EQ(p.getOptions, 0);
  // With no directory configured, the archives go into CMS below the project folder; a configured
  // path replaces it whole.
  EXPECT_EQ(CmsDirectoryFor(p, "C:\\proj"), "C:\\proj\\CMS");
  p.getOptions = 0x22;
  p.cmsDirectory = "D:\\shared\\CMS";
  ASSERT_TRUE(SaveCmsPreferences(store, key, p));
  CmsPreferences back = LoadCmsPreferences(store, key);
  EXPECT_EQ(back.getOptions, 0x22);
  EXPECT_EQ(CmsDirectoryFor(back, "C:\\proj"), "D:\\shared\\CMS");
  // Text that is not a number makes the load fall back to the default 4.
  store.Set(key, "PutOptions", "lots");
  EXPECT_EQ(LoadCmsPreferences(store, key).putOptions, 4);
}

TEST(CmsPreferences, Login) {
  FakeEnvironment env;
  CmsPreferences p;
  // Counts the calls, to prove that the user is asked only when the environment gives no name.
  int asked = 0;
  auto ask = [&]() -> std::optional<std::string> {
    ++asked;
    return std::string("typed");
  };
  env.user = "alice";
  EXPECT_EQ(ResolveLogin(env, p, ask).login, "alice");
  EXPECT_EQ(asked, 0);
  env.user = "";
  EXPECT_EQ(ResolveLogin(env, p, ask).login, "typed");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ResolveLogin(env, p, [] { return std::optional<std::string>(""); }).error, "User name empty?");
  p.lockOptions = 0;
  // A name of 60 characters is cut to 48.
  env.user = std::string(60, 'u');
  EXPECT_EQ(ResolveLogin(env, p, ask).login.size(), 48u);
}

}  // namespace
}  // namespace vexal::cms
