// CJpegImage: a JPEG picture from the program's resources, decoded by the
// platform's picture decoder and copied into a device context.
//
// Each user makes one for a paint: Load, Draw, destroy. A failed Load leaves
// an object that holds no picture, and Draw on it copies nothing.
#pragma once

#include "platform/base/wintypes.h"

class CJpegImage {
 public:
  CJpegImage() = default;
  virtual ~CJpegImage();
  CJpegImage(const CJpegImage&) = delete;
  CJpegImage& operator=(const CJpegImage&) = delete;

  // Decodes resource nResID of type pszType from hModule (0: the program's
  // own module) against hdc. TRUE when the picture is held afterwards;
  // FALSE when the resource is missing (what was held stays) or cannot be
  // decoded (then nothing is held).
  BOOL Load(HDC hdc, UINT nResID, LPCWSTR pszType, HMODULE hModule);
  // Copies the picture to (x, y): at its own size when cx and cy are both
  // -1, else stretched to cx by cy. Always TRUE.
  BOOL Draw(HDC hdc, int x, int y, int cx, int cy);

  BOOL IsLoaded() const { return m_nResID != 0 ? TRUE : FALSE; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }

 private:
  HINSTANCE m_hResModule = nullptr;
  UINT m_nResID = 0;
  int m_nHeight = 0;
  int m_nWidth = 0;
  HDC m_hMemDC = nullptr;
  // The bitmap selected into m_hMemDC: the decoded picture, or before the
  // first successful decode the screen-sized bitmap the decoder works with.
  HBITMAP m_hBitmap = nullptr;
};
