#pragma once
// A dialog from a template with its object bound to the window: the window procedure finds the
// object through DWLP_USER and hands every message to one virtual handler. Modal (the program's
// windows) or modeless (tests drive a live window without a nested loop). Control access is by id;
// dialog values are loaded and stored explicitly by the derived class.

#include <windows.h>

#include <string>

namespace kivro::win32 {

// Centres a window over its owner (or the work area when it has none) and keeps it inside the
// work area of the owner's monitor, so a dialog of a window at the screen's edge stays whole.
void centreOnOwner(HWND window);

class Dialog {
  public:
    explicit Dialog(int templateId, HINSTANCE module = GetModuleHandleA(nullptr))
        : templateId_(templateId), module_(module) {}
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally; the value given to endDialog, or -1 when it could not be created.
    INT_PTR runModal(HWND owner);
    // Creates it modeless (visible as its template says); false when it could not be created.
    bool createModeless(HWND owner);
    // Destroys a modeless dialog (a modal one ends with endDialog).
    void destroy();

    HWND window() const { return window_; }
    HINSTANCE module() const { return module_; }
    bool isModal() const { return modal_; }

    // Ends a modal dialog with `result`; destroys a modeless one.
    void endDialog(INT_PTR result);

    HWND item(int id) const { return GetDlgItem(window_, id); }
    std::string itemText(int id) const;
    void setItemText(int id, const std::string& text) const;
    bool isChecked(int id) const;
    void setChecked(int id, bool checked) const;
    void enableItem(int id, bool enabled) const;
    void showItem(int id, bool shown) const;
    // The control's rectangle in the dialog's client coordinates.
    RECT itemRect(int id) const;

  protected:
    // Every message of the dialog. Return TRUE when handled (with SetWindowLongPtr(DWLP_MSGRESULT)
    // for a result), FALSE for the default handling; WM_INITDIALOG returns as the platform asks.
    virtual INT_PTR onMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A message's result for handlers that must return a value (WM_ERASEBKGND, WM_QUERYDRAGICON).
    INT_PTR result(LRESULT value) const;

  private:
    static INT_PTR CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int templateId_;
    HINSTANCE module_;
    HWND window_ = nullptr;
    bool modal_ = false;
};

}  // namespace kivro::win32
