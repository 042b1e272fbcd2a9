// screen_probe: how long the desktop program takes on screen, from the click on a sweep command
// to the last change of the section window's image.
//
// Runs the program on the X display of $DISPLAY (an Xvfb without a window manager, where each
// window lies at its designed position), walks the wizard by synthetic clicks and keys (the
// English title button, continue, N, the frequency, the coefficient, the summary page's button),
// then clicks the sweep button and reads the window's image back in a tight loop. The sweep's
// figure is the time from the click to the last image that differs from the one before it,
// decided once the image has stayed the same for the quiet time. Prints one line per click.
//
//   Xvfb :99 -screen 0 1024x768x24 &
//   DISPLAY=:99 build/bench/screen_probe --program build/src/app/sections
//       --scale 2 --frequency 67 --resolution 20 --sweep y --clicks 3 --save final.ppm
// --sweep xyz clicks the three families in turn. --drag K then drags the picture K steps of
// three pixels and prints how long each step took to change the image: the frames of the
// turned view on screen. The program's peak memory is printed once the
// section window is open and at the end.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The section window's client area, at the screen's top-left corner.
constexpr int kWindowWidth = 795;
constexpr int kWindowHeight = 548;

struct Options {
  std::string program;
  std::string scale = "2";
  std::string frequency = "67";
  std::string resolution = "20";
  std::string sweeps = "y";  // the families in turn, each clicked --clicks times
  int clicks = 1;
  int quietMs = 1500;
  int drags = 0;  // steps of a drag across the picture after the sweeps, each timed
  std::string save;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "screen_probe: %s\n", message.c_str());
  std::exit(1);
}

Options Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) Fail("missing value after " + flag);
    const std::string value = argv[++i];
    if (flag == "--program") {
      options.program = value;
    } else if (flag == "--scale") {
      options.scale = value;
    } else if (flag == "--frequency") {
      options.frequency = value;
    } else if (flag == "--resolution") {
      options.resolution = value;
    } else if (flag == "--sweep" && !value.empty() &&
               value.find_first_not_of("xyz") == std::string::npos) {
      options.sweeps = value;
    } else if (flag == "--clicks") {
      options.clicks = std::atoi(value.c_str());
    } else if (flag == "--quiet-ms") {
      options.quietMs = std::atoi(value.c_str());
    } else if (flag == "--drag") {
      options.drags = std::atoi(value.c_str());
    } else if (flag == "--save") {
      options.save = value;
    } else {
      Fail("unknown option " + flag + " " + value);
    }
  }
  if (options.program.empty()) Fail("--program PATH is required");
  return options;
}

// The peak resident memory of process pid so far, in MB (VmHWM), or -1 where it cannot be read.
double PeakMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
  }
  return -1;
}

class Probe {
 public:
  Probe() : display_(XOpenDisplay(nullptr)) {
    if (!display_) Fail("cannot open the display in $DISPLAY");
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
      Fail("the display has no XTest extension");
    root_ = DefaultRootWindow(display_);
  }
  ~Probe() { XCloseDisplay(display_); }

  // The section window's area as packed pixels.
  std::vector<unsigned char> Grab() {
    XImage* image =
        XGetImage(display_, root_, 0, 0, kWindowWidth, kWindowHeight, AllPlanes, ZPixmap);
    if (!image) Fail("cannot read the screen");
    const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * image->height;
    std::vector<unsigned char> pixels(image->data, image->data + size);
    XDestroyImage(image);
    return pixels;
  }

  void Click(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, 0);
    XTestFakeButtonEvent(display_, 1, True, 0);
    XTestFakeButtonEvent(display_, 1, False, 0);
    XFlush(display_);
  }

  void Press(int x, int y, bool down) {
    XTestFakeMotionEvent(display_, -1, x, y, 0);
    XTestFakeButtonEvent(display_, 1, down ? True : False, 0);
    XFlush(display_);
  }
  void Move(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, 0);
    XFlush(display_);
  }

  void Type(const std::string& text) {
    for (char c : text) {
      const KeySym sym = c == '\n' ? XK_Return : static_cast<KeySym>(c);
      const KeyCode code = XKeysymToKeycode(display_, sym);
      XTestFakeKeyEvent(display_, code, True, 0);
      XTestFakeKeyEvent(display_, code, False, 0);
    }
    XFlush(display_);
  }

  // Waits until the image has not changed for quietMs, and returns it.
  std::vector<unsigned char> Settle(int quietMs) {
    std::vector<unsigned char> last = Grab();
    Clock::time_point since = Clock::now();
    while (Clock::now() - since < std::chrono::milliseconds(quietMs)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::vector<unsigned char> now = Grab();
      if (now != last) {
        last = std::move(now);
        since = Clock::now();
      }
    }
    return last;
  }

  // Writes the section window's area as a binary PPM.
  void Save(const std::string& path) {
    XImage* image =
        XGetImage(display_, root_, 0, 0, kWindowWidth, kWindowHeight, AllPlanes, ZPixmap);
    if (!image) Fail("cannot read the screen");
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) Fail("cannot write " + path);
    std::fprintf(out, "P6\n%d %d\n255\n", kWindowWidth, kWindowHeight);
    for (int y = 0; y < kWindowHeight; ++y) {
      for (int x = 0; x < kWindowWidth; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
      }
    }
    std::fclose(out);
    XDestroyImage(image);
  }

 private:
  Display* display_;
  Window root_;
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = Parse(argc, argv);
  Probe screen;
  const std::vector<unsigned char> empty = screen.Grab();

  const pid_t child = fork();
  if (child < 0) Fail("cannot start the program");
  if (child == 0) {
    execl(options.program.c_str(), options.program.c_str(), static_cast<char*>(nullptr));
    std::perror("screen_probe: exec");
    _exit(127);
  }

  // The title page first: wait until something is shown.
  const Clock::time_point started = Clock::now();
  while (screen.Grab() == empty) {
    if (Clock::now() - started > std::chrono::seconds(20)) Fail("the program shows no window");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  constexpr int kSettleMs = 400;
  screen.Settle(kSettleMs);
  // The button centres at each window's designed position.
  screen.Click(-1 + 512 + 48, -2 + 472 + 16);  // title page: the English button
  screen.Settle(kSettleMs);
  screen.Click(312 + 69, 494 + 16);  // introduction page: continue
  screen.Settle(kSettleMs);
  for (const std::string* entry : {&options.scale, &options.frequency, &options.resolution}) {
    screen.Type(*entry + "\n");
    screen.Settle(kSettleMs);
  }
  screen.Click(-2 + 288 + 84, -1 + 440 + 16);  // summary page: on to the section window
  screen.Settle(kSettleMs);

  std::printf("peak memory before the first sweep: %.1f MB\n", PeakMegabytes(child));
  for (const char sweep : options.sweeps) {
    const int buttonTop = sweep == 'x' ? 80 : sweep == 'y' ? 112 : 144;
    for (int click = 1; click <= options.clicks; ++click) {
      std::vector<unsigned char> last = screen.Grab();
      const Clock::time_point clicked = Clock::now();
      screen.Click(712 + 40, buttonTop + 12);
      Clock::time_point lastChange = clicked;
      int changes = 0;
      while (Clock::now() - lastChange < std::chrono::milliseconds(options.quietMs)) {
        std::vector<unsigned char> now = screen.Grab();
        if (now != last) {
          lastChange = Clock::now();
          ++changes;
          last = std::move(now);
        }
      }
      const double seconds = std::chrono::duration<double>(lastChange - clicked).count();
      std::printf(
          "sweep %c=h, N %s, frequency %s, resolution %s, click %d: %.3f s to the last "
          "change, %d changed images seen\n",
          sweep, options.scale.c_str(), options.frequency.c_str(), options.resolution.c_str(),
          click, seconds, changes);
      std::fflush(stdout);
    }
  }
  if (options.drags > 0) {
    // The picture dragged a few pixels a step: each step's time from the pointer's move to the
    // image that changes, as a frame of the turned view reaches the screen.
    constexpr int kFromX = 300, kFromY = 250, kStepPx = 3;
    screen.Press(kFromX, kFromY, true);
    screen.Settle(kSettleMs);
    std::vector<double> frames;
    std::vector<unsigned char> last = screen.Grab();
    for (int step = 1; step <= options.drags; ++step) {
      const Clock::time_point moved = Clock::now();
      screen.Move(kFromX + step * kStepPx, kFromY + step % 2);
      while (Clock::now() - moved < std::chrono::seconds(2)) {
        std::vector<unsigned char> now = screen.Grab();
        if (now != last) {
          frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - moved).count());
          last = std::move(now);
          break;
        }
      }
    }
    screen.Press(kFromX + options.drags * kStepPx, kFromY, false);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) {
      std::printf(
          "drag, N %s, frequency %s, families %s: %zu of %d steps changed the image, %.1f ms "
          "median, %.1f ms at the 90th percentile, %.1f ms at most from the move to the "
          "changed image\n",
          options.scale.c_str(), options.frequency.c_str(), options.sweeps.c_str(), sorted.size(),
          options.drags, sorted[sorted.size() / 2], sorted[sorted.size() * 9 / 10], sorted.back());
    }
  }
  std::printf("peak memory: %.1f MB\n", PeakMegabytes(child));
  if (!options.save.empty()) screen.Save(options.save);

  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  return 0;
}
