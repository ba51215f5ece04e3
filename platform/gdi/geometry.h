// Rectangle helpers of the system (SetRect, PtInRect, ...) and the
// framework's geometry classes CPoint, CSize and CRect.
//
// A RECT includes its left and top edges and excludes its right and bottom.
#pragma once

#include <algorithm>

#include "platform/base/wintypes.h"

// Stores the edges as given, without ordering them; a null rectangle gives FALSE.
inline BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}
inline BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL CopyRect(LPRECT dst, LPCRECT src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
// A null pointer, or a zero or negative width or height, counts as empty: {5, 5, 5, 10} is empty.
inline BOOL IsRectEmpty(LPCRECT r) {
  return (!r || r->right <= r->left || r->bottom <= r->top) ? TRUE : FALSE;
}
// Half-open test: for {0, 0, 10, 10}, (0, 0) is inside but (10, 5) is not; a null rectangle holds
// nothing.
inline BOOL PtInRect(LPCRECT r, POINT p) {
  return (r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom) ? TRUE
                                                                                     : FALSE;
}
inline BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx; r->right += dx; r->top += dy; r->bottom += dy;
  return TRUE;
}
// Moves each edge outward by dx and dy, so the width grows by 2 * dx: {10, 10, 20, 20} with 2, 3
// becomes {8, 7, 22, 23}; negative values shrink it.
inline BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx; r->right += dx; r->top -= dy; r->bottom += dy;
  return TRUE;
}
// The overlap of a and b; an empty overlap gives the empty rectangle and FALSE.
inline BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  if (!dst || !a || !b) return FALSE;
  // The overlap is built before dst is written, so dst may alias a or b: {0, 0, 10, 10} and {5, 5,
  // 20, 20} give {5, 5, 10, 10}, while touching rectangles such as {0, 0, 5, 5} and {5, 0, 9, 5}
  // give the empty one.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) { SetRectEmpty(dst); return FALSE; }
  *dst = r;
  return TRUE;
}
// The smallest rectangle holding a and b; an empty one does not count.
inline BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  if (!dst || !a || !b) return FALSE;
  // An empty a copies b as it is, even when b is empty, and reports whether b holds anything;
  // every branch reads a and b before it writes dst, so dst may alias either.
  if (IsRectEmpty(a)) { *dst = *b; return !IsRectEmpty(b); }
  if (IsRectEmpty(b)) { *dst = *a; return TRUE; }
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}
// Compares coordinates, so two empty rectangles at different places are unequal; a null pointer on
// either side gives FALSE.
inline BOOL EqualRect(LPCRECT a, LPCRECT b) {
  return (a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
          a->bottom == b->bottom) ? TRUE : FALSE;
}

// CSize, CPoint and CRect add members to the plain structs but no data, so they convert to and
// from them implicitly.
class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
  CSize(SIZE s) : SIZE(s) {}  // NOLINT(google-explicit-constructor)
  bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const SIZE& o) const { return !(*this == o); }
  CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x_, int y_) : POINT{x_, y_} {}
  CPoint(POINT p) : POINT(p) {}  // NOLINT(google-explicit-constructor)
  explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
  void Offset(int dx, int dy) { x += dx; y += dy; }
  void Offset(POINT p) { Offset(p.x, p.y); }
  void Offset(SIZE s) { Offset(s.cx, s.cy); }
  bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  bool operator!=(const POINT& o) const { return !(*this == o); }
  CPoint& operator+=(SIZE s) { Offset(s); return *this; }
  CPoint& operator-=(SIZE s) { Offset(-s.cx, -s.cy); return *this; }
  CPoint& operator+=(POINT p) { Offset(p); return *this; }
  CPoint& operator-=(POINT p) { Offset(-p.x, -p.y); return *this; }
  CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  // The difference of two points is a size: the distance from p to this point.
  CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}  // NOLINT(google-explicit-constructor)
  // A null pointer gives the all-zero rectangle.
  CRect(LPCRECT r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}  // NOLINT
  CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
  CRect(POINT topLeft, POINT bottomRight)
      : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer halves truncate toward zero: {0, 0, 5, 5} gives (2, 2), and {-5, -5, 0, 0} gives (-2,
  // -2).
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // True only when all four coordinates are zero: {3, 3, 3, 3} is empty but not null.
  BOOL IsRectNull() const { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
  BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
  BOOL EqualRect(LPCRECT r) const { return ::EqualRect(this, r); }

  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  void CopyRect(LPCRECT r) { ::CopyRect(this, r); }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT p) { ::OffsetRect(this, p.x, p.y); }
  void OffsetRect(SIZE s) { ::OffsetRect(this, s.cx, s.cy); }
  // Moves the top-left corner to (x, y) and keeps the width and height; MoveToX and MoveToY do the
  // same on one axis.
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
  void MoveToY(int y) { OffsetRect(0, y - top); }
  void MoveToX(int x) { OffsetRect(x - left, 0); }
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  void InflateRect(SIZE s) { ::InflateRect(this, s.cx, s.cy); }
  // Per-side forms grow each side (here) or shrink it (DeflateRect) by its own amount, unlike the
  // two-value forms that move opposite sides equally.
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
  void DeflateRect(SIZE s) { ::InflateRect(this, -s.cx, -s.cy); }
  void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
  BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
  // Swaps edges left inverted by arithmetic, so {10, 0, 2, 5} becomes {2, 0, 10, 5} and the
  // emptiness and containment tests work on it.
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }

  // These let a CRect go wherever the system helpers take a pointer to a RECT.
  operator LPRECT() { return this; }             // NOLINT(google-explicit-constructor)
  operator LPCRECT() const { return this; }      // NOLINT(google-explicit-constructor)
  bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != FALSE; }
  bool operator!=(const RECT& r) const { return !(*this == r); }
  CRect& operator=(const RECT& r) { ::CopyRect(this, &r); return *this; }
  CRect& operator+=(POINT p) { OffsetRect(p); return *this; }
  CRect& operator-=(POINT p) { OffsetRect(-p.x, -p.y); return *this; }
  CRect& operator+=(SIZE s) { OffsetRect(s); return *this; }
  CRect& operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); return *this; }
  // Intersects in place; with no overlap this becomes {0, 0, 0, 0}.
  CRect& operator&=(const RECT& r) { ::IntersectRect(this, this, &r); return *this; }
  // Unites in place; an empty operand leaves the other as the result.
  CRect& operator|=(const RECT& r) { ::UnionRect(this, this, &r); return *this; }
  CRect operator+(POINT p) const { CRect c(*this); c.OffsetRect(p); return c; }
  CRect operator-(POINT p) const { CRect c(*this); c.OffsetRect(-p.x, -p.y); return c; }
  // Returns a new rectangle, the all-zero one when the two do not overlap.
  CRect operator&(const RECT& r) const { CRect c; ::IntersectRect(&c, this, &r); return c; }
  CRect operator|(const RECT& r) const { CRect c; ::UnionRect(&c, this, &r); return c; }
};
