// Below the banner: every screen but the loading screen sits under the ad
// service's top banner and keeps the menu music alive.
//
// Decisions:
// - The layer is squeezed once: anchored at its bottom centre, its vertical scale
//   lowered by the banner's share of the device height. Any scale but exactly 1
//   means the layer has its place already and is left alone.
// - A height that cannot be a banner (none yet, negative, or above half the device
//   height) leaves the layer as it is; the next second asks again.
// - The once-a-second ask is an action on the layer, so it ends with the layer and
//   waits while the main loop is paused.
#pragma once

#include "platform/engine/node.h"

namespace shell {

// The squeeze under a banner of the ad service's current height, while the
// layer's vertical scale is exactly 1.
void banner_squeeze(engine::layer* layer);

// What every screen but the loading screen does first: game_app::GetBannerHeight
// now and every second, the layer's tag, then the rectangle banner hidden and the
// top banner shown.
void sit_below_banner(engine::layer* layer, int tag);

}  // namespace shell

// Runs on the layer, forever: wait 1 s, then game_app::GetBannerHeight on it.
void banner_refresh(engine::layer* screen);
