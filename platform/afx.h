// Everything the program is written against: the base types and CString,
// the drawing classes, the resources, the window system and the class
// framework. Program code includes only this header for the platform.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/gdi/afxgdi.h"
#include "platform/gdi/geometry.h"
#include "platform/resources/resources.h"
#include "platform/shell/doc_list.h"
#include "platform/ui/framework/afx_controls.h"
#include "platform/ui/framework/afxcmn.h"
#include "platform/ui/framework/afxdlgs.h"
#include "platform/ui/framework/afxwin.h"
#include "platform/ui/framework/commandbar.h"
#include "platform/ui/window/input_panel.h"
#include "platform/ui/window/resource_types.h"
#include "platform/ui/window/winuser.h"
