/*
 * Decodes a JPEG resource into a memory device context and copies it out from there. Load finds
 * the resource and lets DecompressImageIndirect pull its bytes through ReadResourceChunk, with a
 * ResourceCursor keeping the read position. It then selects the decoded bitmap into m_hMemDC and
 * records the size and resource id. Draw blits from m_hMemDC. The context is made on the first
 * Load and kept for later ones, a nonzero m_nResID marks a held picture, and the destructor
 * deletes the context before the bitmap.
 */
#include "imaging/jpeg_image.h"

#include <array>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/image/imgdecmp.h"
#include "platform/resources/resources.h"

namespace {

constexpr DWORD kReadBufferSize = 1024;
constexpr DWORD kDecompressInfoSize = 60;
constexpr int kFullScale = 100;
constexpr int kMaxPictureSide = 10000;
constexpr COLORREF kNoTransparentOverride = 0xFFFFFFFF;

// Hands the resource bytes to the decoder piece by piece, straight from the
// loaded resource.
struct ResourceCursor {
  unsigned int m_nPos = 0;
  unsigned int m_nSize = 0;
  const BYTE* m_pData = nullptr;
};

// The decoder's data callback copies at most maxBytes from the cursor's position and advances it.
// For a 2500-byte resource and maxBytes 1024 it returns 1024, 1024, 452 and then 0 on every later
// call. A null cursor or null data gives 0 at once.
DWORD ReadResourceChunk(LPSTR buffer, DWORD maxBytes, LPARAM lParam) {
  auto* cursor = reinterpret_cast<ResourceCursor*>(lParam);
  if (cursor == nullptr || cursor->m_pData == nullptr) return 0;
  // Cannot underflow, because m_nPos only ever grows by n, which is at most left.
  const unsigned int left = cursor->m_nSize - cursor->m_nPos;
  const unsigned int n = maxBytes < left ? maxBytes : left;
  std::memcpy(buffer, cursor->m_pData + cursor->m_nPos, n);
  cursor->m_nPos += n;
  return n;
}

// Progress reports are ignored.
void OnDecodeProgress(HBITMAP, BOOL, LPARAM) {}

}  // namespace

CJpegImage::~CJpegImage() {
  // The context goes first, so the bitmap is no longer selected when deleted.
  if (m_hMemDC != nullptr) DeleteDC(m_hMemDC);
  if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
}

BOOL CJpegImage::Load(HDC hdc, UINT nResID, LPCWSTR pszType, HMODULE hModule) {
  if (hModule == nullptr) hModule = GetModuleHandle(nullptr);
  // hModule is made concrete first, so a nullptr module and the program's own module match here
  // and the picture is not decoded again.
  if (IsLoaded() && m_hResModule == hModule && m_nResID == nResID) return TRUE;

  if (m_hMemDC == nullptr) {
    m_hMemDC = CreateCompatibleDC(hdc);
    if (m_hMemDC == nullptr) return FALSE;
    // If this fails, m_hBitmap stays null and the context keeps its default bitmap.
    m_hBitmap = CreateCompatibleBitmap(hdc, GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES));
    if (m_hBitmap != nullptr) SelectObject(m_hMemDC, m_hBitmap);
  }

  std::array<BYTE, kReadBufferSize> buffer{};
  ResourceCursor cursor;
  HRSRC resource = FindResource(hModule, MAKEINTRESOURCE(nResID), pszType);
  if (resource == nullptr) return FALSE;
  cursor.m_nSize = SizeofResource(hModule, resource);
  // If the resource cannot be locked, m_pData stays null and ReadResourceChunk hands the decoder
  // no bytes.
  cursor.m_pData = static_cast<const BYTE*>(LockResource(LoadResource(hModule, resource)));

  HBITMAP decoded = nullptr;
  DecompressImageInfo info{};
  info.dwSize = kDecompressInfoSize;
  // The decoder fills this 1024-byte buffer through pfnGetData, which lParam points at the cursor.
  info.pbBuffer = buffer.data();
  info.dwBufferMax = kReadBufferSize;
  info.dwBufferCurrent = 0;
  info.phBM = &decoded;
  info.ppImageRender = nullptr;
  info.iBitDepth = GetDeviceCaps(hdc, BITSPIXEL);
  info.lParam = reinterpret_cast<LPARAM>(&cursor);
  info.hdc = m_hMemDC;
  info.iScale = kFullScale;
  info.iMaxWidth = kMaxPictureSide;
  info.iMaxHeight = kMaxPictureSide;
  info.pfnGetData = ReadResourceChunk;
  info.pfnImageProgress = OnDecodeProgress;
  info.crTransparentOverride = kNoTransparentOverride;

  // m_hMemDC and m_hBitmap survive a failed decode, so a later Load reuses them.
  if (DecompressImageIndirect(&info) != S_OK || decoded == nullptr) {
    // A picture that cannot be decoded: hold none, so Draw copies nothing.
    m_hResModule = nullptr;
    m_nResID = 0;
    m_nWidth = m_nHeight = 0;
    return FALSE;
  }

  // The new picture takes the place of the bitmap selected before.
  SelectObject(m_hMemDC, decoded);
  // The old bitmap is deleted only after the decoded one has replaced it in the context.
  if (m_hBitmap != nullptr) DeleteObject(m_hBitmap);
  m_hBitmap = decoded;

  BITMAP bm{};
  GetObject(m_hBitmap, sizeof bm, &bm);
  m_nWidth = bm.bmWidth;
  m_nHeight = bm.bmHeight;
  m_hResModule = hModule;
  m_nResID = nResID;
  return TRUE;
}

BOOL CJpegImage::Draw(HDC hdc, int x, int y, int cx, int cy) {
  // With no picture held, nothing is copied and the result is still TRUE.
  if (!IsLoaded()) return TRUE;
  BITMAP bm{};
  GetObject(m_hBitmap, sizeof bm, &bm);
  // Only both values at -1 select the natural size; a single -1 reaches StretchBlt unchanged.
  if (cx == -1 && cy == -1)
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, m_hMemDC, 0, 0, SRCCOPY);
  else
    StretchBlt(hdc, x, y, cx, cy, m_hMemDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  return TRUE;
}
