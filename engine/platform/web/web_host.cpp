#include "engine/platform/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <pixman.h>

#include <cstdio>
#include <string>

#include "engine/audio/sdl/sdl_audio.h"
#include "engine/platform/application.h"

// The page's side, in web_host.js.
extern "C" {
void stage_web_set_title(const char* title);
void stage_web_present(const uint32_t* pixels, int width, int height, double frameStart, double drawEnd);
void stage_web_watch_history(void (*back)(void*), void* host);
void stage_web_ended();
}

namespace stage {
namespace {

constexpr const char* kCanvas = "#canvas";
// The mouse is a finger of its own; touch identifiers are never negative.
constexpr int kMouse = -2;
constexpr int kNoFinger = -1;
// The director sees one finger at a time, always under this id.
constexpr int kFingerId = 0;

WebHost& hostOf(void* data) { return *static_cast<WebHost*>(data); }

// The page pins the canvas to the window's top-left corner, so window points are canvas points.
Vec2 mousePoint(const WebHost& host, const EmscriptenMouseEvent& event) {
  return host.toDesign(event.clientX, event.clientY);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* data) {
  WebHost& host = hostOf(data);
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      host.fingerDown(kMouse, mousePoint(host, *event));
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      host.fingerMoved(kMouse, mousePoint(host, *event));
      return EM_FALSE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      host.fingerUp(kMouse, mousePoint(host, *event));
      return EM_FALSE;
    default:
      return EM_FALSE;
  }
}

// Handled touches are kept from becoming mouse events too (the callback's true prevents the default).
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
  WebHost& host = hostOf(data);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    const int id = int(touch.identifier);
    const Vec2 at = host.toDesign(touch.clientX, touch.clientY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART:
        host.fingerDown(id, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE:
        host.fingerMoved(id, at);
        break;
      case EMSCRIPTEN_EVENT_TOUCHEND:
        host.fingerUp(id, at);
        break;
      default:
        host.fingerCancelled(id);
        break;
    }
  }
  return EM_TRUE;
}

EM_BOOL onKeyUp(int, const EmscriptenKeyboardEvent* event, void* data) {
  const std::string key = event->key;
  if (key == "Escape" || key == "BrowserBack") {
    hostOf(data).backKey();
    return EM_TRUE;
  }
  hostOf(data).otherKey();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
  if (event->hidden) {
    hostOf(data).enterBackground();
  } else {
    hostOf(data).enterForeground();
  }
  return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* data) {
  hostOf(data).screenResized();
  return EM_FALSE;
}

void onHistoryBack(void* data) { hostOf(data).backKey(); }

// Premultiplied ARGB words (bytes B, G, R, A) to the canvas's bytes R, G, B, A, opaque: the frame
// shows over black, as on the desktop.
void toCanvasPixels(pixman_image_t* image, std::vector<uint32_t>& out) {
  const int width = pixman_image_get_width(image), height = pixman_image_get_height(image);
  const int stride = pixman_image_get_stride(image) / 4;
  const uint32_t* source = pixman_image_get_data(image);
  out.resize(size_t(width) * height);
  uint32_t* to = out.data();
  for (int row = 0; row < height; ++row) {
    const uint32_t* from = source + size_t(row) * stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t p = from[x];
      *to++ = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
  }
}

}  // namespace

WebHost::WebHost() {
  engine_ = std::make_unique<Engine>(screenSize());
  engine_->setHost(this);
  audio_ = std::make_unique<SdlAudio>(engine_->files());
  engine_->setAudio(audio_.get());
  engine_->setAds(&ads_);
}

WebHost::~WebHost() {
  // The scenes go first: they may still stop sounds or call ads as they are destroyed.
  engine_.reset();
  audio_.reset();
}

Size WebHost::screenSize() const {
  double width = 0, height = 0;
  if (emscripten_get_element_css_size(kCanvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS || width <= 0 ||
      height <= 0) {
    return {1024, 768};
  }
  return {float(width), float(height)};
}

void WebHost::createSurface(std::string_view title) {
  if (surface_) return;
  surface_ = true;
  stage_web_set_title(std::string(title).c_str());
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyUp);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onResize);
  stage_web_watch_history(onHistoryBack, this);
  director().setScreenSize(screenSize());
}

int WebHost::run(Application& app) {
  app_ = &app;
  // The frame is drawn on the CPU, so the surface attributes ask nothing of the browser.
  app.contextAttributes();
  if (!app.applicationDidFinishLaunching()) return 1;
  createSurface("Sprinkle");
  emscripten_set_main_loop_arg([](void* data) { hostOf(data).frame(); }, this, 0, EM_TRUE);
  return 0;
}

void WebHost::frame() {
  const double start = emscripten_get_now();
  const double dt = clock_.step(start / 1000);
  director().mainLoop(dt);
  stats_.addFrame(dt);
  if (director().isEnded()) {
    emscripten_cancel_main_loop();
    stage_web_ended();
    return;
  }
  if (foreground_.inBackground()) return;
  const Canvas& canvas = director().renderFrame();
  const double drawn = emscripten_get_now();
  pixman_image_t* image = canvas.texture()->image();
  toCanvasPixels(image, pixels_);
  const int width = pixman_image_get_width(image), height = pixman_image_get_height(image);
  // Black and white read the same in either byte order, so the overlay paints the canvas's pixels.
  if (director().displayStats()) stats_.paint(pixels_.data(), width, width, height);
  stage_web_present(pixels_.data(), width, height, start, drawn);
}

Vec2 WebHost::toDesign(double x, double y) const {
  const Size page = screenSize(), design = engine_->director().windowSize();
  return {float(x * design.width / page.width), float((page.height - y) * design.height / page.height)};
}

void WebHost::fingerDown(int id, Vec2 location) {
  if (foreground_.inBackground() || finger_ != kNoFinger) return;
  finger_ = id;
  director().touchBegan(kFingerId, location);
}

void WebHost::fingerMoved(int id, Vec2 location) {
  if (id == finger_) director().touchMoved(kFingerId, location);
}

void WebHost::fingerUp(int id, Vec2 location) {
  if (id != finger_) return;
  finger_ = kNoFinger;
  director().touchEnded(kFingerId, location);
}

void WebHost::fingerCancelled(int id) {
  if (id != finger_) return;
  finger_ = kNoFinger;
  director().interruptTouch();
}

void WebHost::backKey() {
  if (!foreground_.inBackground()) director().keyReleased(KeyCode::Back);
}

void WebHost::otherKey() {
  if (!foreground_.inBackground()) director().keyReleased(KeyCode::Other);
}

void WebHost::enterBackground() {
  if (foreground_.enterBackground(director(), app_)) finger_ = kNoFinger;
}

void WebHost::enterForeground() {
  // The time away is no step of the game.
  if (foreground_.enterForeground(app_)) clock_.restart();
}

void WebHost::screenResized() { director().setScreenSize(screenSize()); }

}  // namespace stage
