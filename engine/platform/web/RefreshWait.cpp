// The frame pacing in the page (DirectDraw is not available, see
// unavailable/): the wait for the display's refresh is the wait for the
// browser's next animation frame, which is also where the program gives
// the browser its turn, once a frame.
#include "engine/platform/DirectDrawPort.h"
#include "engine/platform/web/WebPage.h"

namespace port {

void WaitForDisplayRefresh() { webpage::WaitForAnimationFrame(); }

}  // namespace port
