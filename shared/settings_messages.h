// What the program says about its stored settings, in the window: that
// they could not be stored, or that the settings file was not understood
// and the defaults are used.
#pragma once

#include "platform/afx.h"

// The settings (or the Search's "Match Case") could not be stored: a
// message over `owner` names the file and the reason, and stderr says it
// too. The caller goes on as the user asked.
void SaySettingsNotStored(CWnd* owner);

// When the registry file was found not understood since the last call, a
// message over `owner` says that the defaults are used and where the old
// file will be kept; otherwise nothing. TRUE when it said so.
BOOL SaySettingsNotUnderstood(CWnd* owner);
