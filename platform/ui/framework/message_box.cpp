// MessageBox: a small full-screen dialog with the text and its buttons in
// the menu bar.
#include "platform/ui/framework/afxwin.h"
#include "platform/ui/framework/commandbar.h"

namespace {

// A modal dialog whose only answers are command-bar text buttons, chosen from the MessageBox type.
class MessageBoxDialog final : public CDialog {
 public:
  explicit MessageBoxDialog(UINT type) : type_(type) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CCeCommandBar* bar = GetCommandBar();
    if (!bar) return TRUE;
    // Only the low four bits pick the buttons. MB_OKCANCEL and MB_YESNO get two buttons split by a
    // separator, and any other value gets a lone OK. For example, MB_YESNO | MB_ICONQUESTION still
    // shows Yes and No.
    switch (type_ & 0x0F) {
      case MB_OKCANCEL:
        bar->AddTextButton(IDOK, u"OK");
        bar->AddSeparator();
        bar->AddTextButton(IDCANCEL, u"Cancel");
        break;
      case MB_YESNO:
        bar->AddTextButton(IDYES, u"Yes");
        bar->AddSeparator();
        bar->AddTextButton(IDNO, u"No");
        break;
      default:
        bar->AddTextButton(IDOK, u"OK");
        break;
    }
    return TRUE;
  }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam);
    // Yes and No end the dialog here with their own id as the result; every other id, OK and
    // Cancel included, goes to CDialog::OnCommand.
    if (id == static_cast<UINT>(IDYES) || id == static_cast<UINT>(IDNO)) {
      EndDialog(static_cast<int>(id));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

 private:
  UINT type_;
};

}  // namespace

int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  const qm::DialogItemTemplate items[] = {
      {qm::kStaticClass, text ? text : u"", IDC_STATIC, 4, 10, 129, 140, SS_CENTER}};  // 7 to 233 pixels
  const qm::DialogTemplate box{WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 160, 160,
                               caption ? caption : u"Error", 8, u"System", items};
  MessageBoxDialog dialog(type);
  // The dialog is built from the in-memory template above, with owner as its parent window.
  dialog.InitModalIndirect(&box, CWnd::FromHandle(owner));
  const INT_PTR result = dialog.DoModal();
  // A box that ended without an answer counts as its cancel button.
  if (result == IDCANCEL && (type & 0x0F) == MB_YESNO) return IDNO;
  return static_cast<int>(result);
}
