// The page's side of the picture and of time (WebPage.h): the canvas the
// frames are drawn into, the browser's full screen, the console, and the
// yields that give the browser its turn inside the program's blocking loop
// (ASYNCIFY unwinds the program's stack and rewinds it afterwards).
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/platform/web/WebPage.h"

namespace {

emulated::PictureSize shownPicture{800, 600};
double lastYield = 0;

// Milliseconds the program may run before it lets the browser in.
constexpr double YIELD_INTERVAL_MS = 10;

// The stage is the canvas's parent: the page's area for the game, or the
// whole screen in full screen. Its size in device pixels.
EM_JS(int, web_stage_width, (), {
  var stage = Module.canvas.parentElement;
  return Math.round(stage.clientWidth * (window.devicePixelRatio || 1));
});
EM_JS(int, web_stage_height, (), {
  var stage = Module.canvas.parentElement;
  return Math.round(stage.clientHeight * (window.devicePixelRatio || 1));
});

// The frame into the canvas, placed at (x, y) of the stage with the size
// given (device pixels), enlarged first by the whole factor with square
// pixels, then smoothed for the rest when `smooth`.
EM_JS(void, web_draw_frame, (const uint8_t* rgba, int width, int height, int x, int y, int shownWidth,
                             int shownHeight, int wholeFactor, int smooth), {
  var page = Module.vexloFrame || (Module.vexloFrame = {
    frame: document.createElement('canvas'), enlarged: document.createElement('canvas')
  });
  if (page.frame.width != width || page.frame.height != height || !page.image) {
    page.frame.width = width;
    page.frame.height = height;
    page.image = page.frame.getContext('2d').createImageData(width, height);
  }
  page.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
  page.frame.getContext('2d').putImageData(page.image, 0, 0);
  var source = page.frame;
  if (smooth && wholeFactor > 1) {
    if (page.enlarged.width != width * wholeFactor || page.enlarged.height != height * wholeFactor) {
      page.enlarged.width = width * wholeFactor;
      page.enlarged.height = height * wholeFactor;
    }
    var big = page.enlarged.getContext('2d');
    big.imageSmoothingEnabled = false;
    big.drawImage(page.frame, 0, 0, page.enlarged.width, page.enlarged.height);
    source = page.enlarged;
  }
  var canvas = Module.canvas;
  var ratio = window.devicePixelRatio || 1;
  if (canvas.width != shownWidth || canvas.height != shownHeight) {
    canvas.width = shownWidth;
    canvas.height = shownHeight;
  }
  canvas.style.width = (shownWidth / ratio) + 'px';
  canvas.style.height = (shownHeight / ratio) + 'px';
  canvas.style.left = (x / ratio) + 'px';
  canvas.style.top = (y / ratio) + 'px';
  var context = canvas.getContext('2d');
  context.imageSmoothingEnabled = smooth != 0;
  context.drawImage(source, 0, 0, shownWidth, shownHeight);
  if (Module.onFrameShown) Module.onFrameShown();
});

EM_JS(void, web_request_full_screen, (int on), {
  var stage = Module.canvas.parentElement;
  try {
    if (on && !document.fullscreenElement) {
      var asked = stage.requestFullscreen();
      if (asked && asked.catch) asked.catch(function() {});
    } else if (!on && document.fullscreenElement) {
      var left = document.exitFullscreen();
      if (left && left.catch) left.catch(function() {});
    }
  } catch (e) {
  }
});

EM_JS(int, web_screen_width, (), { return typeof screen == 'object' ? screen.width : 800; });
EM_JS(int, web_screen_height, (), { return typeof screen == 'object' ? screen.height : 600; });

// A page not shown gets no animation frames: a timer stands in for them.
EM_ASYNC_JS(void, web_next_animation_frame, (), {
  await new Promise(function(resolve) {
    var done = false;
    function finish() { if (!done) { done = true; resolve(); } }
    if (typeof requestAnimationFrame == 'function') requestAnimationFrame(finish);
    setTimeout(finish, 100);
  });
});

EM_ASYNC_JS(void, web_yield, (), {
  await new Promise(function(resolve) { setTimeout(resolve, 0); });
});

EM_JS(void, web_console, (const char* text), { console.log(UTF8ToString(text)); });

}  // namespace

namespace webpage {

void ShowFrame(const uint8_t* rgba, int width, int height) {
  shownPicture = emulated::PictureSize{width, height};
  const emulated::PictureSize stage{web_stage_width(), web_stage_height()};
  const emulated::ScaledPicture shown = emulated::FitPictureToScreen(shownPicture, stage);
  if (shown.width <= 0 || shown.height <= 0) return;
  const emulated::ScalingSteps steps = emulated::SharpScalingSteps(shown, shownPicture);
  web_draw_frame(rgba, width, height, shown.x, shown.y, shown.width, shown.height, steps.wholeFactor,
                 steps.smooth ? 1 : 0);
}

emulated::PictureSize ShownPictureSize() { return shownPicture; }

void RequestFullScreen(bool on) { web_request_full_screen(on ? 1 : 0); }

emulated::PictureSize ScreenSize() { return emulated::PictureSize{web_screen_width(), web_screen_height()}; }

void YieldIfDue() {
  if (emscripten_get_now() - lastYield < YIELD_INTERVAL_MS) return;
  web_yield();
  lastYield = emscripten_get_now();
}

void WaitForAnimationFrame() {
  web_next_animation_frame();
  lastYield = emscripten_get_now();
}

void WriteToConsole(const char* utf8) { web_console(utf8); }

}  // namespace webpage
