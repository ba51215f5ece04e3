// The progress bar (class "msctls_progress32"): how far a long piece of work
// has come, as a bar that fills from the left between a range's low and
// high ends. Without PBS_SMOOTH the bar is drawn in blocks. It takes no
// input and no focus; only the program moves it.
#pragma once

#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/winuser.h"

inline constexpr const char16_t* PROGRESS_CLASS = qm::kProgressClass;

inline constexpr DWORD PBS_SMOOTH = 0x01;

// The range a bar reports with PBM_GETRANGE.
struct PBRANGE {
  int iLow;
  int iHigh;
};

// The range starts as 0 to 100, the position at 0 and the step at 10. A
// position given is kept inside the range; PBM_STEPIT past the high end
// starts over from the low end. Each message that moves returns the
// position before it.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;    // lParam MAKELPARAM(low, high), 0 to 65535; returns the old range, packed so
inline constexpr UINT PBM_SETPOS = WM_USER + 2;      // wParam the position
inline constexpr UINT PBM_DELTAPOS = WM_USER + 3;    // wParam added to the position
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;     // wParam the step; returns the old step
inline constexpr UINT PBM_STEPIT = WM_USER + 5;      // the position moves by the step
inline constexpr UINT PBM_SETRANGE32 = WM_USER + 6;  // wParam low, lParam high (full int); returns the old range as PBM_SETRANGE
inline constexpr UINT PBM_GETRANGE = WM_USER + 7;    // wParam TRUE: returns the low end, FALSE: the high end; lParam PBRANGE* or null
inline constexpr UINT PBM_GETPOS = WM_USER + 8;
