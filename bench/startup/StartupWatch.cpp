// startup_watch: starts a windowed program, times it to its first top-level window and reads its
// peak memory.
//
//   startup_watch [--settle MS] [--timeout MS] PROGRAM [ARGUMENT...]
//
// prints one line "MAP_MS PEAK_RSS_KIB EXIT CPU_MS", for example "38.512 41236 0 31.250":
// milliseconds from just before the fork to the MapNotify of the program's first top-level window,
// the peak resident set of the program in KiB, its exit code (128 + signal number if a signal ended
// it), and the processor time (user and system) it used over its whole run. The processor time
// next to the wall time tells computing from waiting (on the X server, on other threads, on disk).
//
// It must run on an X server with no window manager: a window manager would reparent the program's
// window into a frame, and the MapNotify on the root window would be the frame's. The clock stops
// on the server's own event, so nothing polls the program. After the window is mapped the program
// is left alone for the settle time (its first paint and whatever follows belong to its peak
// memory), then asked to close as a window manager would, by WM_DELETE_WINDOW; a program that does
// not end within the timeout gets SIGTERM, then SIGKILL. Exit status: 0 when the window appeared and
// the program ended with 0, 1 otherwise (the line is printed in both cases, MAP_MS -1 if no window
// appeared).

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

struct Options {
  int settleMs = 300;
  int timeoutMs = 10000;
  char** command = nullptr;
};

struct Ending {
  int exitCode = -1;
  long peakRssKib = 0;
  double cpuMs = 0;
};

double millisecondsSince(const timespec& start) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec - start.tv_sec) * 1e3 + double(now.tv_nsec - start.tv_nsec) / 1e6;
}

void sleepMilliseconds(int milliseconds) {
  const timespec pause{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

bool parseOptions(int argc, char** argv, Options& options) {
  int index = 1;
  for (; index + 1 < argc && std::strncmp(argv[index], "--", 2) == 0; index += 2) {
    const int value = std::atoi(argv[index + 1]);
    if (std::strcmp(argv[index], "--settle") == 0 && value >= 0)
      options.settleMs = value;
    else if (std::strcmp(argv[index], "--timeout") == 0 && value > 0)
      options.timeoutMs = value;
    else
      return false;
  }
  if (index >= argc) return false;
  options.command = argv + index;
  return true;
}

// Reaps the child if it has ended (without waiting when block is false).
std::optional<Ending> reap(pid_t child, bool block) {
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, block ? 0 : WNOHANG, &usage) != child) return std::nullopt;
  Ending ending;
  ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ending.peakRssKib = usage.ru_maxrss;  // Linux reports it in KiB
  ending.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  return ending;
}

// Waits up to timeoutMs for the child to end by itself.
std::optional<Ending> reapWithin(pid_t child, int timeoutMs) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (millisecondsSince(start) < timeoutMs) {
    if (auto ending = reap(child, false)) return ending;
    sleepMilliseconds(5);
  }
  return std::nullopt;
}

// Waits for the first MapNotify of a top-level window that is not override-redirect (menus and
// tooltips are). Returns the window, or None if the child ended first or the timeout passed.
Window waitForTopLevelMap(Display* display, pid_t child, int timeoutMs, std::optional<Ending>& early) {
  const Window root = DefaultRootWindow(display);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  while (millisecondsSince(start) < timeoutMs) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
        return event.xmap.window;
    }
    if ((early = reap(child, false))) return None;
    poll(&connection, 1, 50);
  }
  return None;
}

// Asks the window to close the way a window manager's close button does.
void requestClose(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

// Ends the child however it can and reaps it.
Ending endChild(pid_t child, int timeoutMs) {
  if (auto ending = reapWithin(child, timeoutMs)) return *ending;
  std::fprintf(stderr, "startup_watch: the program did not close; sending SIGTERM\n");
  kill(child, SIGTERM);
  if (auto ending = reapWithin(child, 2000)) return *ending;
  kill(child, SIGKILL);
  return reap(child, true).value_or(Ending{});
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: startup_watch [--settle MS] [--timeout MS] PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "startup_watch: cannot open the X display \"%s\"\n", XDisplayName(nullptr));
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  // The program opens its own connection; it must not inherit ours.
  fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);

  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("startup_watch: fork");
    return 2;
  }
  if (child == 0) {
    execvp(options.command[0], options.command);
    std::fprintf(stderr, "startup_watch: cannot start %s: %s\n", options.command[0], std::strerror(errno));
    _exit(127);
  }

  std::optional<Ending> early;
  const Window window = waitForTopLevelMap(display, child, options.timeoutMs, early);
  const double mapMs = window != None ? millisecondsSince(start) : -1.0;
  Ending ending;
  if (window != None) {
    sleepMilliseconds(options.settleMs);
    requestClose(display, window);
    ending = endChild(child, options.timeoutMs);
  } else {
    std::fprintf(stderr, "startup_watch: %s showed no window\n", options.command[0]);
    ending = early ? *early : endChild(child, 0);
  }
  XCloseDisplay(display);

  std::printf("%.3f %ld %d %.3f\n", mapMs, ending.peakRssKib, ending.exitCode, ending.cpuMs);
  return window != None && ending.exitCode == 0 ? 0 : 1;
}
