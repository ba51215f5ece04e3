// The paint contexts of windows.
#include "platform/ui/framework/afxwin.h"

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  // BeginPaint fills m_ps, and the destructor hands the same m_ps back to EndPaint; a failed call
  // leaves the object unattached.
  HDC hdc = ::BeginPaint(m_hWnd, &m_ps);
  if (hdc) Attach(hdc);
}

CPaintDC::~CPaintDC() {
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  HDC hdc = ::GetDC(m_hWnd);
  if (hdc) Attach(hdc);
}

CClientDC::~CClientDC() {
  HDC hdc = Detach();
  // Only a handle that GetDC actually returned is released.
  if (hdc) ::ReleaseDC(m_hWnd, hdc);
}
