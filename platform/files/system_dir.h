// The folder that stands for the device's "\Windows": $QUILLMERE_SYSTEM_DIR
// when set, else $XDG_DATA_HOME/quillmere, else ~/.local/share/quillmere.
#pragma once

#include "platform/base/cstring.h"

// The system folder's path, without a trailing separator. It may not exist
// yet; CreateSystemDir makes it.
CString GetSystemDir();
// Makes the system folder and any missing parents. TRUE when it exists after.
BOOL CreateSystemDir();
