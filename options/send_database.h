// Sending a database file through the platform's document list, as the
// main window's "Send via ..." commands and the Database page's buttons do.
#pragma once

#include "platform/afx.h"

// Hands the file at `path` to the e-mail program (bEmail TRUE) or to a
// nearby device (FALSE), with `parent` as the document list's window, and
// returns at once. Without the program, or when it ends in failure (told
// later, while the window goes on), the file is copied into the Outbox and
// a notice says why. An empty path sends nothing.
void SendDatabaseFile(CWnd* parent, CString path, BOOL bEmail);
