// The Qt backends of the platform layer: message and input boxes, the Escape key, and
// the clock that checks on started programs.
#pragma once

#include "platform/system.h"
#include "platform/ui.h"

#include <filesystem>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QString>

class QMessageBox;
class QTimer;

namespace orvex {

QString ToQt(const std::string& cp1252);
std::string FromQt(const QString& text);
// Program text with CR LF line ends as a multi-line box shows it ("\n" ends), and a
// box's text back with CR LF ends.
QString ToQtLines(const std::string& crlfText);
std::string FromQtLines(const QString& text);
// A path as the file system names it, to and from Qt (not program text).
QString PathToQt(const std::filesystem::path& path);
std::filesystem::path PathFromQt(const QString& path);

class QtUiBackend : public UiBackend {
public:
    int MsgBox(const MsgBoxCall& call) override;
    std::string InputBox(const InputBoxCall& call) override;
    int RunModal(const std::string& dialogName, const std::function<int()>& show) override;
    std::filesystem::path ChooseFile(const ChooserCall& call) override;
    std::filesystem::path ChooseFolder(const ChooserCall& call) override;
    // The box MsgBox would show, not yet executed (for the offscreen tests).
    static QMessageBox* BuildMessageBox(const MsgBoxCall& call, QWidget* parent = nullptr);
    // The forms engine's answer for a QMessageBox standard button.
    static int AnswerOf(int standardButton);
};

// Watches key presses of the whole application: Escape pressed since the last poll, or
// held down now. A press counts when it happens, however short, wherever the keyboard is:
// on X it is seen as the server's event is read, also in a window that a modal window
// blocks (the one a study's progress window stands over), whose key events Qt drops
// before they reach any event filter; elsewhere as Qt hands the key event on.
class QtEscapeKeySource : public QObject, public QAbstractNativeEventFilter, public EscapeKeySource {
    Q_OBJECT
public:
    QtEscapeKeySource();
    bool Poll() override;
    void Flush() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool pressedSinceFlush_ = false;
    bool held_ = false;
};

// Checks on the programs started a moment ago while any is watched (CheckStartedPrograms),
// and shows a late failure's box once it interrupts nothing: no box, dialog or menu is
// open, and no handler is letting events through before it ends (an analysis run polls
// events once per structure; a box there would stop the run in the middle of a
// structure). Installs itself while it lives.
class QtLaunchWatchClock : public QObject, public LaunchWatchClock {
    Q_OBJECT
public:
    QtLaunchWatchClock();
    ~QtLaunchWatchClock() override;
    void WatchBegan() override;
    // Whether a box shown now would interrupt nothing.
    static bool NothingInTheWay();

private:
    void Tick();
    QTimer* timer_;
};

// Installs the Qt backends; call once after the QApplication exists.
void InstallQtPlatform();

} // namespace orvex
