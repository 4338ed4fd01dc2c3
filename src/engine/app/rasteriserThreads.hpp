// How many worker threads Mesa's software rasteriser (llvmpipe) may start for the game's window.
// It starts one per core by default; for a 2D picture this small most of their time goes into
// waking and waiting, which costs more CPU than the drawing they share.
#pragma once

namespace engine {

// Two per 640x960 window's worth of pixels (at least two, at most sixteen): enough to draw a
// frame in well under its 60 Hz budget.
int rasteriserThreadsFor(int widthPx, int heightPx);

// Sets LP_NUM_THREADS for a window of that size unless the user set it. Read when the GL driver
// starts, so it must come before the first window; drivers other than llvmpipe ignore it.
void limitRasteriserThreads(int widthPx, int heightPx);

}  // namespace engine
