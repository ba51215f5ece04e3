// The common controls' window classes: static texts, buttons, edits, list
// boxes, combo boxes, tab controls, list views and progress bars.
#pragma once

namespace qm {

// Registers the controls' classes with the window system, once; later calls
// do nothing. The framework calls it before it makes a window; a program
// that makes controls with CreateWindow alone calls it first.
void InitCommonControls();

void RegisterStaticClass();
void RegisterButtonClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterTabControlClass();
void RegisterListViewClass();
void RegisterProgressClass();

}  // namespace qm
