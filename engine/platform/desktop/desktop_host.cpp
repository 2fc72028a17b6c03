/*
 * Runs an app in an SDL window: it launches the app, opens the window, then repeats event
 * handling, one director step and presenting the frame until quit. Mouse input becomes a single
 * finger with id 0, and window and app events drive the background state. Frames are drawn in
 * memory and copied into a streaming texture that SDL stretches over the window.
 */
#include "engine/platform/desktop/desktop_host.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/sdl/sdl_audio.h"
#include "engine/platform/application.h"

namespace stage {
namespace {

constexpr const char* kDefaultTitle = "Sprinkle";
// How often a window in the background looks at its events.
constexpr double kBackgroundWait = 0.1;

// Escape and Backspace act as Back on a desktop keyboard.
bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace

DesktopHost::DesktopHost(const Options& options) : options_(options) {
  // Must precede the engine, whose starting size may come from the desktop display mode.
  videoReady_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!videoReady_) std::fprintf(stderr, "stage: no video (%s)\n", SDL_GetError());
  engine_ = std::make_unique<Engine>(screenSize());
  engine_->setHost(this);
  audio_ = std::make_unique<SdlAudio>(engine_->files());
  engine_->setAudio(audio_.get());
  engine_->setAds(&ads_);
}

DesktopHost::~DesktopHost() {
  // The scenes go first: they may still stop sounds or call ads as they are destroyed.
  engine_.reset();
  audio_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// An open window's current size wins, then the desktop size in fullscreen, then the configured
// size. The window size is in the same units as mouse events, which toDesign() depends on.
Size DesktopHost::screenSize() const {
  if (window_) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
  }
  SDL_DisplayMode mode;
  if (options_.fullscreen && videoReady_ && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    return {float(mode.w), float(mode.h)};
  }
  return options_.screen;
}

void DesktopHost::createSurface(std::string_view title) {
  // Does nothing when a window is already open or there is no video.
  if (window_ || !videoReady_) return;
  const Size size = screenSize();
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             int(size.width), int(size.height), flags);
  if (!window_) {
    std::fprintf(stderr, "stage: cannot open a window (%s)\n", SDL_GetError());
    return;
  }
  // No vsync is requested; waitAfterFrame() sets the pace.
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    std::fprintf(stderr, "stage: cannot show frames in the window (%s)\n", SDL_GetError());
    // Leaves no window without a renderer, so run() sees the null pointer and returns 1.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  // SDL reads this hint when a texture is created, so it must be set before present() makes one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // The window system may not have granted the requested size, so the director gets the actual
  // one.
  director().setScreenSize(screenSize());
}

bool DesktopHost::launch(Application& app) {
  app_ = &app;
  // The frame is drawn on the CPU, so the surface attributes ask nothing of SDL.
  app.contextAttributes();
  return app.applicationDidFinishLaunching();
}

int DesktopHost::run(Application& app) {
  if (!launch(app)) return 1;
  // Opened only after a successful launch, so an app that cannot start shows no window.
  createSurface(kDefaultTitle);
  if (!window_) return 1;
  for (;;) {
    const double start = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
    if (!runFrame(start)) return 0;
    const double wait = waitAfterFrame(start);
    // Cut to whole milliseconds: 0.0125 s waits 12 ms, and anything under 1 ms does not wait.
    if (wait > 0) SDL_Delay(Uint32(wait * 1000));
  }
}

bool DesktopHost::runFrame(double now) {
  SDL_Event event;
  while (!quit_ && SDL_PollEvent(&event)) handle(event);
  // Checked before the step so that a quit event runs no further frame.
  if (quit_ || director().isEnded()) return false;
  const double dt = clock_.step(now);
  director().mainLoop(dt);
  stats_.addFrame(dt);
  // In the background the director still steps, but nothing is drawn or shown.
  if (!inBackground()) present();
  return !director().isEnded();
}

double DesktopHost::waitAfterFrame(double now) {
  if (inBackground()) return kBackgroundWait;
  const double end = double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
  return clock_.waitAfterFrame(now, end, director().frameInterval());
}

Vec2 DesktopHost::toDesign(int x, int y) const {
  const Size window = screenSize(), design = engine_->director().windowSize();
  if (window.width <= 0 || window.height <= 0) return {};
  // Scales each axis and flips y, as SDL counts from the top: in a 960x640 window with a 480x320
  // design, (240, 160) becomes (120, 240).
  return {x * design.width / window.width, (window.height - y) * design.height / window.height};
}

void DesktopHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A press in the background, or while the finger is already down, starts no touch.
      if (event.button.button != SDL_BUTTON_LEFT || fingerDown_ || inBackground()) break;
      fingerDown_ = true;
      director().touchBegan(0, toDesign(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (fingerDown_) director().touchMoved(0, toDesign(event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // A release without a press that started a touch is dropped, including one whose press was
      // cleared by going to the background.
      if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) break;
      fingerDown_ = false;
      director().touchEnded(0, toDesign(event.button.x, event.button.y));
      break;
    case SDL_KEYUP:
      if (!inBackground())
        director().keyReleased(isBackKey(event.key.keysym.sym) ? KeyCode::Back : KeyCode::Other);
      break;
    default:
      break;
  }
}

void DesktopHost::handleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      enterBackground();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      // Focus can arrive while the window is still minimized; the app then stays in the
      // background.
      if (!window_ || !(SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) enterForeground();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      director().setScreenSize(screenSize());
      break;
    default:
      break;
  }
}

void DesktopHost::enterBackground() {
  if (foreground_.enterBackground(director(), app_)) fingerDown_ = false;
}

void DesktopHost::enterForeground() {
  // The time away is no step of the game.
  if (foreground_.enterForeground(app_)) clock_.restart();
}

void DesktopHost::present() {
  if (!renderer_) return;
  const Canvas& canvas = director().renderFrame();
  pixman_image_t* image = canvas.texture()->image();
  const int width = pixman_image_get_width(image), height = pixman_image_get_height(image);
  // Created on the first frame and again when the frame size changes. If creation fails the
  // pointer is null, so the next frame tries again.
  if (!texture_ || width != textureWidth_ || height != textureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
      std::fprintf(stderr, "stage: cannot show a %dx%d frame (%s)\n", width, height, SDL_GetError());
      return;
    }
    // The frame's pixels are premultiplied: copied as they are, they show the frame over black.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    textureWidth_ = width;
    textureHeight_ = height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  // A failed lock skips this frame only.
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const auto* source = reinterpret_cast<const uint8_t*>(pixman_image_get_data(image));
  const int sourceStride = pixman_image_get_stride(image);
  // Copied row by row because the strides may differ: a 300 pixel row holds 1200 bytes, while the
  // texture's pitch may be larger.
  for (int row = 0; row < height; ++row) {
    std::memcpy(static_cast<uint8_t*>(pixels) + row * pitch, source + row * sourceStride, size_t(width) * 4);
  }
  // Painted on the texture's copy, leaving the canvas untouched. The pitch is passed in pixels:
  // 1280 bytes are 320.
  if (director().displayStats()) stats_.paint(static_cast<uint32_t*>(pixels), pitch / 4, width, height);
  SDL_UnlockTexture(texture_);
  // Null rectangles stretch the whole frame over the whole window, matching the per-axis scaling
  // in toDesign().
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace stage
