/* The peer of the reader's first frame in a real window: a bare SDL2
 * program that does what the reader's window does to show its first frame,
 * and nothing else: it opens a window of the reader's size (240x320 times
 * SCALE, default 2) hidden, draws one colour on the window's surface in
 * software, shows the window and presents that frame, then waits to be
 * closed.
 * Usage: bare_sdl_window [SCALE] */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const int scale = argc > 1 ? atoi(argv[1]) : 2;
  if (scale < 1 || scale > 6) return 2;
  /* The reader's window surface is plain memory, never OpenGL. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 240 * scale,
                                        320 * scale, SDL_WINDOW_HIDDEN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (surface == NULL) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 240, 230, 200));
  SDL_ShowWindow(window);
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
  }
  SDL_Quit();
  return 0;
}
