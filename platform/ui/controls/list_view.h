// The list view control (class "SysListView32"), in two of its modes:
//
// - Report (LVS_REPORT): rows under a header of columns whose widths are
//   given in pixels; a cell's text is cut with an ellipsis at its column's
//   edge; when the columns are wider than the view, a horizontal scroll bar
//   shows them.
// - List (LVS_LIST): one item a line in a single column as wide as the view,
//   scrolled up and down. (A desktop list view flows items into columns
//   side by side; on this narrow screen each item keeps a whole line.)
//
// Items are kept by the control, or with LVS_OWNERDATA only counted
// (LVM_SETITEMCOUNT): each cell's text is then asked of the parent with
// LVN_GETDISPINFO when the cell is drawn, and only for the cells in view, so
// drawing costs the same for ten rows or a million.
//
// One row at a time is highlighted (selected and focused). A tap on a row
// highlights it and sends NM_CLICK; Up, Down, Page Up, Page Down, Home and
// End move the highlight and scroll it into view; Enter sends NM_RETURN for
// the highlighted row (without one, Enter is the dialog's: its default
// button or OK); Left and Right scroll sideways; every key the list gets is
// first offered to the parent as LVN_KEYDOWN. The rows scroll with the scroll bars
// (arrows, track, dragged thumb), the wheel, and a drag of the rows
// themselves with the stylus (a drag is not a tap).
#pragma once

namespace qm {

void RegisterListViewClass();

}  // namespace qm
