/*
 * Runs the Vorbelle ad calls against android::vorbelle_kivra, which logs the Java method and
 * arguments of a call and gives back answers the tests set as text. One table pairs the operations
 * with the call each should cause; two tests walk it, first with the ad class present and then
 * after uninstall(). The other tests pin down how text answers become a height or a flag, and how
 * an icon box becomes device pixels.
 */
#include "game/shell/vorbelle.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/jni.h"
#include "platform/android/vorbelle_kivra.h"
#include "platform/engine/director.h"
#include "tests/support/test_kit.h"

namespace {

class vorbelle_test : public kit::engine_test {
 protected:
  static android::vorbelle_kivra& ads() { return android::vorbelle_kivra::instance(); }
};

// name only labels a failure, while method is the Java name expected in the log. The two often
// differ: ShowIconAD must arrive as IconAdShow.
struct Operation {
  const char* name;
  std::function<void()> run;
  const char* method;
  std::vector<int> args;
};

// Every operation, with what the ad class receives on a 1024 x 768 screen.
std::vector<Operation> operations() {
  // The icon's y counts up from the bottom, but Java receives the distance from the top: 768 - 20
  // - 50 = 698. Hiding has no Java method of its own; it sends showIconAd an empty box, whose top
  // is 768 - 0 - 0 = 768.
  return {
      {"ShowAlertAD", [] { Vorbelle::ShowAlertAD(); }, "ShowAlertAD", {}},
      {"isAlertADLoaded", [] { Vorbelle::isAlertADLoaded(); }, "isAlertLoaded", {}},
      {"ShowIconAD", [] { Vorbelle::ShowIconAD(); }, "IconAdShow", {}},
      {"isIconADLoaded", [] { Vorbelle::isIconADLoaded(); }, "isIconLoaded", {}},
      {"getBannerHeight", [] { Vorbelle::getBannerHeight(); }, "bannerHeight", {}},
      {"showMoreApps", [] { Vorbelle::showMoreApps(); }, "moreApps", {}},
      {"showInterstitialAds", [] { Vorbelle::showInterstitialAds(); }, "interstitialAd", {}},
      {"showBannerAdsTop", [] { Vorbelle::showBannerAdsTop(); }, "bannerAdTop", {}},
      {"showBannerAdsBottom", [] { Vorbelle::showBannerAdsBottom(); }, "bannerAdBottom", {}},
      {"hideBannerAds", [] { Vorbelle::hideBannerAds(); }, "hideBanner", {}},
      {"showRectangleBanner",
       [] { Vorbelle::showRectangleBanner(Vorbelle::rectangleBannerPostion{4}); },
       "showRectangleBanner",
       {4}},
      {"hideRectangleBanner", [] { Vorbelle::hideRectangleBanner(); }, "rectangleBannerHide", {}},
      // Left, top (pixels from the top edge), width and height.
      {"showIconAd",
       [] { Vorbelle::showIconAd(10, 20, 100, 50); },
       "showIconAd",
       {10, 698, 100, 50}},
      {"hideIconAd", [] { Vorbelle::hideIconAd(); }, "showIconAd", {0, 768, 0, 0}},
  };
}

TEST_F(vorbelle_test, EveryOperationCallsItsJavaMethodAndReleasesTheClass) {
  for (const Operation& op : operations()) {
    SCOPED_TRACE(op.name);
    ads().clear_calls();
    op.run();
    // An ASSERT, because the next two lines index the first entry and must not run on an empty
    // log.
    ASSERT_EQ(ads().calls().size(), 1u);
    EXPECT_EQ(ads().calls()[0].method, op.method);
    EXPECT_EQ(ads().calls()[0].args, op.args);
    EXPECT_EQ(android::live_local_refs(), 0);
    EXPECT_FALSE(android::exception_pending());
  }
}

TEST_F(vorbelle_test, WithoutTheAdClassEveryOperationDoesNothing) {
  // Both answers are set before the class goes, so the false and 0 expected below can only come
  // from its absence.
  ads().set_loaded_answer("YES");
  ads().set_banner_height_answer("90");
  ads().uninstall();
  for (const Operation& op : operations()) {
    SCOPED_TRACE(op.name);
    op.run();
    EXPECT_EQ(android::live_local_refs(), 0);
    EXPECT_FALSE(android::exception_pending());
  }
  EXPECT_TRUE(ads().calls().empty());
  EXPECT_FALSE(Vorbelle::isAlertADLoaded());
  EXPECT_FALSE(Vorbelle::isIconADLoaded());
  EXPECT_EQ(Vorbelle::getBannerHeight(), 0);
}

TEST_F(vorbelle_test, AMissingMethodSilencesOnlyItsOperation) {
  // The listed methods are the ones left out; their answers are set all the same, so 0 and false
  // show the failed lookup.
  ads().install({"bannerHeight", "isAlertLoaded"});
  ads().set_loaded_answer("YES");
  ads().set_banner_height_answer("90");

  EXPECT_EQ(Vorbelle::getBannerHeight(), 0);
  EXPECT_FALSE(Vorbelle::isAlertADLoaded());
  EXPECT_TRUE(Vorbelle::isIconADLoaded());
  Vorbelle::showBannerAdsTop();
  ASSERT_EQ(ads().calls().size(), 2u);
  EXPECT_EQ(ads().calls()[0].method, "isIconLoaded");
  EXPECT_EQ(ads().calls()[1].method, "bannerAdTop");
  EXPECT_EQ(android::live_local_refs(), 0);
}

TEST_F(vorbelle_test, BannerHeightReadsTheLeadingDecimalNumber) {
  struct Case {
    std::optional<std::string> text;
    int height;
  };
  // Leading blanks are skipped, one sign may follow, and reading stops at the first non-digit.
  // Numbers beyond int stop at its nearest end, so 2147483648 gives 2147483647.
  const Case cases[] = {
      {"120", 120},
      {"  64", 64},
      {"\t\n 8", 8},
      {"50px", 50},
      {"px", 0},
      {"", 0},
      {std::nullopt, 0},
      {"   ", 0},
      {"+7", 7},
      {"-12", -12},
      {"- 5", 0},
      {"12 34", 12},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? '"' + *c.text + '"' : std::string("null"));
    ads().set_banner_height_answer(c.text);
    EXPECT_EQ(Vorbelle::getBannerHeight(), c.height);
  }
}

TEST_F(vorbelle_test, LoadedIsExactlyTheThreeLettersYES) {
  struct Case {
    std::optional<std::string> text;
    bool loaded;
  };
  const Case cases[] = {
      {"YES", true}, {"yes", false}, {"YES ", false}, {" YES", false},       {"Yes", false},
      {"", false},   {"NO", false},  {"YESS", false}, {std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? '"' + *c.text + '"' : std::string("null"));
    ads().set_loaded_answer(c.text);
    EXPECT_EQ(Vorbelle::isAlertADLoaded(), c.loaded);
    EXPECT_EQ(Vorbelle::isIconADLoaded(), c.loaded);
  }
}

TEST_F(vorbelle_test, IconBoxIsSentInDevicePixelsCutTowardZero) {
  struct Case {
    const char* name;
    engine::size2 frame;
    float x, y, w, h;
    std::vector<int> args;
  };
  // The cut comes after the flip and the scaling: 768 - 20.2 - 50.5 = 697.3 gives 697, where
  // cutting first would give 698. On the doubled device the top is 1536 - 40 - 100 = 1396.
  const Case cases[] = {
      {"fractions are cut", {1024, 768}, 10.7f, 20.2f, 100.9f, 50.5f, {10, 697, 100, 50}},
      {"a 2048 x 1536 device doubles", {2048, 1536}, 10, 20, 100, 50, {20, 1396, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::director& d = engine::director::instance();
    d.reset();
    d.set_frame_size(c.frame);
    d.set_design_resolution({1024, 768});
    ads().clear_calls();
    Vorbelle::showIconAd(c.x, c.y, c.w, c.h);
    ASSERT_EQ(ads().calls().size(), 1u);
    EXPECT_EQ(ads().calls()[0].args, c.args);
  }
}

}  // namespace
