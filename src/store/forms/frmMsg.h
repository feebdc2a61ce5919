// The file-message window: a small light-yellow window without close button or taskbar
// entry, titled "File Message ", with a bold label over a progress bar, which the stores
// show without waiting while they load or delete. It registers itself as the stores'
// file-message window for as long as it exists.
#pragma once

#include "store/form_hooks.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace orvex {

class frmMsg : public QWidget, public FileMessageHooks {
    Q_OBJECT
public:
    // `owner`: the window it belongs to and is centred on (the main window).
    explicit frmMsg(QWidget* owner = nullptr);
    ~frmMsg() override;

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

} // namespace orvex
