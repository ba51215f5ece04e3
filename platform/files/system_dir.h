// The folder that stands for the device's "\Windows": $QUILLMERE_SYSTEM_DIR
// when set, else $XDG_DATA_HOME/quillmere, else ~/.local/share/quillmere.
#pragma once

#include "platform/base/cstring.h"

// The system folder's path, without a trailing separator. It may not exist
// yet; CreateSystemDir makes it.
CString GetSystemDir();
// Makes the system folder and any missing parents. TRUE when it exists after.
BOOL CreateSystemDir();

// The user's own data folder for the program, $XDG_DATA_HOME/quillmere
// (~/.local/share/quillmere when XDG_DATA_HOME is unset, empty or relative),
// whatever QUILLMERE_SYSTEM_DIR says.
CString GetUserDataDir();
// The user's own database folder, GetUserDataDir() + "/databases". It may
// not exist yet; CreateUserDatabaseDir makes it.
CString GetUserDatabaseDir();
BOOL CreateUserDatabaseDir();
