// The device's picture decoder: DecompressImageIndirect decodes a JPEG that
// it pulls through the caller's callback into a new bitmap.
#pragma once

#include "platform/base/wintypes.h"

// Opaque renderer interface of the device's decoder; never produced here.
struct IImageRender;

// Copies up to `maxBytes` of picture data into `buffer` and returns how many
// it copied; 0 means the data has ended.
using GetImageData = DWORD (*)(LPSTR buffer, DWORD maxBytes, LPARAM lParam);
// Told about the picture; `complete` is TRUE once the bitmap is whole.
using ImageProgress = void (*)(HBITMAP bitmap, BOOL complete, LPARAM lParam);

struct DecompressImageInfo {
  DWORD dwSize;                    // the caller sets 60; not checked
  LPBYTE pbBuffer;                 // read buffer of dwBufferMax bytes (null: the decoder's own)
  DWORD dwBufferMax;
  DWORD dwBufferCurrent;           // bytes of data already in pbBuffer, used first
  HBITMAP* phBM;                   // receives the new bitmap on success only
  IImageRender** ppImageRender;    // unused; set to null when given
  int iBitDepth;                   // the caller's colour depth; bitmaps are always 32-bit
  LPARAM lParam;                   // handed to both callbacks
  HDC hdc;                         // the caller's context; not drawn into
  int iScale;                      // per cent of the picture's size; 100 (or <= 0) full size
  int iMaxWidth;                   // the result is reduced to fit; <= 0 no limit
  int iMaxHeight;
  GetImageData pfnGetData;
  ImageProgress pfnImageProgress;  // may be null
  COLORREF crTransparentOverride;  // JPEG has no transparency; ignored
};

// S_OK with a new bitmap in *phBM (the caller deletes it); E_INVALIDARG for
// missing fields; E_FAIL for a corrupt, truncated or oversized picture, in
// which case *phBM is left as it was and nothing is kept.
HRESULT DecompressImageIndirect(DecompressImageInfo* info);
