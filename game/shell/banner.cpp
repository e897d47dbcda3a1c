#include "game/shell/banner.h"

#include "game/shell/game_app.h"
#include "game/shell/progress.h"
#include "game/shell/vorbelle.h"
#include "platform/engine/action.h"

namespace shell {

void banner_squeeze(engine::layer* layer) {
  if (!layer || layer->scale_y() != 1) return;
  layer->set_anchor({0.5f, 0});
  int h = Vorbelle::getBannerHeight();
  // A banner takes a strip at the top. 0 (no banner yet), a negative height or one
  // above half the device's would stretch, flip or flatten the screen to a sliver,
  // so such an answer is taken as unreadable.
  if (h <= 0 || !(static_cast<float>(h) <= Device_Resosultion_Height / 2)) return;
  layer->set_scale_y(layer->scale_y() - static_cast<float>(h) / Device_Resosultion_Height);
}

void sit_below_banner(engine::layer* layer, int tag) {
  game_app::GetBannerHeight(layer);
  banner_refresh(layer);
  layer->set_tag(tag);
  Vorbelle::hideRectangleBanner();
  Vorbelle::showBannerAdsTop();
}

}  // namespace shell

void banner_refresh(engine::layer* screen) {
  if (!screen) return;
  namespace act = engine::act;
  // The action belongs to the layer, so the layer outlives every call.
  screen->run_action(act::repeat_forever(
      act::sequence(act::delay(1), act::call([screen] { game_app::GetBannerHeight(screen); }))));
}
