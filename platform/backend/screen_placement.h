// Where the 240x320 screen lies on a display: turned for a panel mounted
// sideways, scaled by a whole factor and centred. Both ways: the display
// pixel that shows a screen pixel, and the screen point under a tap.
// Pure arithmetic, shared by the SDL window and the headless screenshot.
#pragma once

#include <optional>

#include "platform/base/wintypes.h"

namespace qm {

// How far the screen is turned clockwise on the display. A panel mounted a
// quarter turn anticlockwise shows the screen upright with k90.
enum class Rotation { k0 = 0, k90 = 90, k180 = 180, k270 = 270 };

// "0", "90", "180" or "270" (degrees clockwise); nothing for anything else,
// which the command line refuses with kRotateUsage.
std::optional<Rotation> ParseRotation(const char* text);
inline constexpr char kRotateUsage[] = "--rotate takes 90, 180 or 270 (degrees clockwise), or 0";

// The turned screen's size: 240x320 upright, 320x240 a quarter turned.
SIZE TurnedSize(Rotation rotation);

// The point of the turned screen that shows screen point `screen`, and back.
// Defined for points outside the screen too (a drag past an edge). With a
// device scale, the points are device pixels of a screen drawn at it.
POINT TurnedPointOfScreen(Rotation rotation, POINT screen);
POINT ScreenPointOfTurned(Rotation rotation, POINT turned, int deviceScale = 1);

// The part of the turned screen that shows `screen` (a screen rectangle).
RECT TurnedRect(Rotation rotation, const RECT& screen);

struct ScreenPlacement {
  Rotation rotation = Rotation::k0;
  int scale = 1;  // each screen pixel a square of scale x scale display pixels
  int left = 0;   // where the turned screen's top left corner lies
  int top = 0;

  // The largest whole factor at which the turned screen fits an area of
  // width x height (at least 1), centred in it.
  static ScreenPlacement Fitting(int width, int height, Rotation rotation);

  // The screen point under display point (x, y); outside the screen when
  // (x, y) lies on the border around it.
  POINT ScreenPointAt(int x, int y) const;
  // Whether display point (x, y) shows the screen (not the border).
  bool ShowsScreenAt(int x, int y) const;
};

}  // namespace qm
