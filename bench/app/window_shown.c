/* Starts a program and prints the milliseconds until the X display maps a
 * window (MapNotify on the root window), then ends the program (SIGTERM).
 * The reader's window is mapped with its first painted frame; the bare SDL
 * program's when it is made, before it presents, which favours the peer.
 * Usage: window_shown PROGRAM [ARGUMENT...]   (with DISPLAY set) */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  struct timespec start, shown;
  clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  if (pid < 0) return 1;
  XEvent event;
  do {
    XNextEvent(display, &event);
  } while (event.type != MapNotify);
  clock_gettime(CLOCK_MONOTONIC, &shown);
  printf("%.3f\n", (shown.tv_sec - start.tv_sec) * 1e3 + (shown.tv_nsec - start.tv_nsec) / 1e6);
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  XCloseDisplay(display);
  return 0;
}
