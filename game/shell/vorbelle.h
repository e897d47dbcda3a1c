// The ad-service bridge: each operation looks up one static method of the app's
// Java ad class and calls it. A method that cannot be found does nothing; a query
// then answers false or 0.
#pragma once

class Vorbelle {
 public:
  enum rectangleBannerPostion : int {};

  static void ShowAlertAD();
  static bool isAlertADLoaded();
  static void ShowIconAD();
  static bool isIconADLoaded();
  static int getBannerHeight();
  static void showMoreApps();
  static void showInterstitialAds();
  static void showBannerAdsTop();
  static void showBannerAdsBottom();
  static void hideBannerAds();
  static void showRectangleBanner(rectangleBannerPostion position);
  static void hideRectangleBanner();
  static void showIconAd(float x, float y, float width, float height);
  static void hideIconAd();

  Vorbelle() = delete;
};
