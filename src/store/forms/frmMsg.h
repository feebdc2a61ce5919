// The file-message window: a small light-yellow window without close button or taskbar
// entry, titled "File Message ", with a bold label over a progress bar, which the stores
// show without waiting while they load or delete.
//
// The stores reach it through FileMessageHost, one object that the main window holds for
// its life: it loads the window (owned by the main window, which holds it under the name
// kFileMessageForm) on its first use, as the forms engine loaded a form the code referred
// to.
#pragma once

#include "store/form_hooks.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace orvex {

class MainShell;

class frmMsg : public QWidget, public FileMessageHooks {
    Q_OBJECT
public:
    // `owner`: the window it belongs to and is centred on (the main window).
    explicit frmMsg(QWidget* owner = nullptr);

    void Show() override;
    void Hide() override;
    void SetLabel(const std::string& text) override;
    void SetBarRange(int minimum, int maximum) override;
    void SetBarValue(int value) override;
    void SetBarVisible(bool visible) override;
    // Paints the window now and lets a window just shown appear, without taking any of
    // the user's input.
    void Refresh() override;

    QLabel* lblMsg;
    QProgressBar* pbMsg;
};

// The window under the name the main window holds it by.
inline constexpr const char* kFileMessageForm = "frmMsg";

class FileMessageHost : public FileMessageHooks {
public:
    // Registers itself with the stores; `main` holds the window.
    explicit FileMessageHost(MainShell& main);
    ~FileMessageHost() override;
    FileMessageHost(const FileMessageHost&) = delete;
    FileMessageHost& operator=(const FileMessageHost&) = delete;

    // The window, loaded if it is not.
    frmMsg* Window();
    // The window when it is loaded, else nullptr.
    frmMsg* Loaded() const;

    void Show() override;
    void Hide() override; // a window never loaded stays so
    void SetLabel(const std::string& text) override;
    void SetBarRange(int minimum, int maximum) override;
    void SetBarValue(int value) override;
    void SetBarVisible(bool visible) override;
    void Refresh() override;

private:
    MainShell& main_;
};

} // namespace orvex
