/* Starts a program and prints the milliseconds until the X display shows the
 * first frame drawn into a window of it, and the program's page faults by
 * then: once a window has been mapped, the first drawing the display
 * reports (a DAMAGE event on the root window, which sees every window's
 * drawing) is that frame. Then the program is killed.
 * Prints: MS_TO_FRAME PAGE_FAULTS MS_TO_MAP PROCESSOR_MS (user and system
 * time of all its threads, which a busy machine's waiting leaves out)
 * Usage: window_shown PROGRAM [ARGUMENT...]   (with DISPLAY set) */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Since(const struct timespec* start) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - start->tv_sec) * 1e3 + (now.tv_nsec - start->tv_nsec) / 1e6;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    fprintf(stderr, "window_shown: the display has no DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  const Damage damage = XDamageCreate(display, root, XDamageReportRawRectangles);
  XSync(display, False);
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  if (pid < 0) return 1;
  double mapped = -1, shown = -1;
  while (shown < 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && mapped < 0) {
      mapped = Since(&start);
    } else if (event.type == damageEvent + XDamageNotify && mapped >= 0) {
      shown = Since(&start);
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  struct rusage usage;
  wait4(pid, &status, 0, &usage);
  const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  printf("%.3f %ld %.3f %.3f\n", shown, usage.ru_minflt + usage.ru_majflt, mapped, cpu);
  XDamageDestroy(display, damage);
  XCloseDisplay(display);
  return 0;
}
