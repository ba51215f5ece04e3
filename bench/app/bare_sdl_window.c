/* The peer of the reader's first frame in a real window: a bare SDL2
 * program that opens a window of the reader's size (240x320 at scale 2),
 * fills it with one colour, presents that one frame and waits to be closed. */
#include <SDL.h>

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 640,
                                        SDL_WINDOW_SHOWN);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
  if (surface == NULL) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 240, 230, 200));
  SDL_UpdateWindowSurface(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
  }
  SDL_Quit();
  return 0;
}
