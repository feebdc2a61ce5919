#include "platform/qt/qt_platform.h"

#include "platform/encoding.h"
#include "platform/qt/application.h"
#include "platform/qt/control_events.h"
#include "platform/qt/mouse_pointer.h"
#include "platform/qt/window_placement.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace orvex {

QString ToQt(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }
std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }
QString ToQtLines(const std::string& crlfText)
{
    QString text = ToQt(crlfText);
    text.replace("\r\n", "\n");
    return text;
}

std::string FromQtLines(const QString& text)
{
    std::string out;
    for (const char c : FromQt(text)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

QString PathToQt(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }
std::filesystem::path PathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

namespace {

// A run of characters longer than this, with no blank, may break anywhere: a label breaks
// lines only at blanks, and cuts off a longer word (a file path, a long number, a
// description typed without blanks) at the box's edge, hiding the lines after it too.
constexpr int kLongestUnbrokenRun = 30;

// The text with a break allowed (an invisible zero-width space) in every run longer than
// kLongestUnbrokenRun: after each "/" or "\\" of a file path, so that its lines break
// between folder names; and between the characters of a piece still longer than that (a
// long folder name, a long number, a description typed without blanks).
QString BreakableAnywhere(const QString& text)
{
    const QChar zeroWidthSpace(0x200B);
    const auto separator = [](QChar c) { return c == u'/' || c == u'\\'; };
    QString out;
    out.reserve(text.size() * 2);
    int runStart = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace()) continue;
        const QStringView run = QStringView(text).mid(runStart, i - runStart);
        if (run.size() > kLongestUnbrokenRun) {
            // Piece by piece, each ending after a separator.
            int pieceStart = 0;
            for (int k = 0; k <= run.size(); ++k) {
                if (k < run.size() && !separator(run.at(k))) continue;
                const int end = std::min<int>(k + 1, int(run.size()));
                const QStringView piece = run.mid(pieceStart, end - pieceStart);
                const bool long_ = piece.size() > kLongestUnbrokenRun;
                for (int j = 0; j < piece.size(); ++j) {
                    out += piece.at(j);
                    // Not inside a surrogate pair.
                    if (long_ && j + 1 < piece.size() && !piece.at(j).isHighSurrogate()) out += zeroWidthSpace;
                }
                if (end < run.size()) out += zeroWidthSpace;
                pieceStart = end;
            }
        } else {
            out += run;
        }
        if (i < text.size()) out += text.at(i);
        runStart = i + 1;
    }
    return out;
}

// What is copied from a box (its Ctrl+C, or text selected in it) is its text as written:
// the invisible breaks would make a copied path or number another one. The program writes
// no zero-width space of its own (its texts are Windows-1252), so any is one of these.
void CopiesWithoutBreakMarks()
{
    static bool watching = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (watching || !clipboard) return;
    watching = true;
    const auto clean = [clipboard](QClipboard::Mode mode) {
        // Another program's copy on X is never fetched here (it could keep the program
        // waiting); where the platform tells no owner, the clipboard is the program's own.
        const bool ours = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
        if (!ours && QGuiApplication::platformName() == "xcb") return;
        const QChar mark(0x200B);
        const QString text = clipboard->text(mode);
        if (text.contains(mark)) clipboard->setText(QString(text).remove(mark), mode);
    };
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clean] { clean(QClipboard::Clipboard); });
    QObject::connect(clipboard, &QClipboard::selectionChanged, clipboard, [clean] { clean(QClipboard::Selection); });
}

// A box's text is shown whole: wrapped within the box's width, and where its lines are
// more than the screen can hold, in a scrolling area as tall as the screen allows (the
// box's icon and buttons stay in view).
void ShowWholeText(QDialog* box, QLabel* label)
{
    if (!label) return;
    label->setWordWrap(true);
    const QString text = BreakableAnywhere(label->text());
    if (text != label->text()) CopiesWithoutBreakMarks();
    label->setText(text);
    QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // What QMessageBox allows its text: about half the screen's width.
    const int width = std::min(area.width() / 2, 500);
    // Room for the title bar, the buttons and the margins.
    const int room = area.height() - 200;
    if (label->heightForWidth(width) <= room) return;
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!grid) return;
    const int index = grid->indexOf(label);
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName("orvexBoxTextScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), room);
    grid->addWidget(scroll, row, column, rows, columns);
}

QMessageBox::StandardButton StandardOf(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}
} // namespace

int QtUiBackend::AnswerOf(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbCancel;
    }
}

QMessageBox* QtUiBackend::BuildMessageBox(const MsgBoxCall& call, QWidget* parent)
{
    // A box belongs to the modal window in front (the progress window during a run),
    // else to the active one.
    if (!parent) parent = QApplication::activeModalWidget();
    auto* box = new QMessageBox(parent ? parent : QApplication::activeWindow());
    box->setWindowTitle(ToQt(call.title));
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQt(call.text));
    switch (IconOf(call.style)) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    QMessageBox::StandardButtons buttons;
    for (const int answer : ButtonsOf(call.style)) buttons |= StandardOf(answer);
    box->setStandardButtons(buttons);
    box->setDefaultButton(StandardOf(DefaultAnswer(call.style)));
    // Escape answers Cancel where there is one, as in the forms engine; else the only button.
    const std::vector<int> answers = ButtonsOf(call.style);
    if (std::find(answers.begin(), answers.end(), vbCancel) != answers.end()) box->setEscapeButton(QMessageBox::Cancel);
    else if (answers.size() == 1) box->setEscapeButton(StandardOf(answers.front()));
    // Once the box has laid out its icon and buttons.
    ShowWholeText(box, box->findChild<QLabel*>("qt_msgbox_label"));
    return box;
}

int QtUiBackend::MsgBox(const MsgBoxCall& call)
{
    ArrowWhileAsking arrow;
    QMessageBox* box = BuildMessageBox(call);
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    const int answer = clicked ? AnswerOf(box->standardButton(clicked)) : vbCancel;
    delete box;
    return answer;
}

std::string QtUiBackend::InputBox(const InputBoxCall& call)
{
    ArrowWhileAsking arrow;
    // Like a message box, it belongs to the modal window in front, else to the active one.
    QWidget* modal = QApplication::activeModalWidget();
    QInputDialog dialog(modal ? modal : QApplication::activeWindow());
    dialog.setWindowTitle(ToQt(call.title));
    dialog.setLabelText(ToQt(call.prompt));
    dialog.setTextValue(ToQt(call.defaultText));
    ShowWholeText(&dialog, dialog.findChild<QLabel*>());
    if (dialog.exec() != QDialog::Accepted) return std::string();
    return FromQt(dialog.textValue());
}

int QtUiBackend::RunModal(const std::string&, const std::function<int()>& show)
{
    ArrowWhileAsking arrow;
    return show();
}

namespace {
// Choosers belong to the modal window in front, else to the active one, as boxes do.
QWidget* ChooserParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : QApplication::activeWindow();
}
// An empty text leaves the dialog's own default.
QString OrDefault(const std::string& text) { return text.empty() ? QString() : ToQt(text); }
} // namespace

std::filesystem::path QtUiBackend::ChooseFile(const ChooserCall& call)
{
    ArrowWhileAsking arrow;
    return PathFromQt(QFileDialog::getOpenFileName(ChooserParent(), OrDefault(call.title), PathToQt(call.startIn),
                                                   OrDefault(call.filter)));
}

std::filesystem::path QtUiBackend::ChooseFolder(const ChooserCall& call)
{
    ArrowWhileAsking arrow;
    return PathFromQt(
        QFileDialog::getExistingDirectory(ChooserParent(), OrDefault(call.title), PathToQt(call.startIn)));
}

// ---- Escape -----------------------------------------------------------------------

QtEscapeKeySource::QtEscapeKeySource()
{
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

bool QtEscapeKeySource::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (const std::optional<bool> press = EscapeKeyEventFromServer(eventType, message)) {
        if (*press) pressedSinceFlush_ = true;
        held_ = *press;
    }
    return false; // Qt handles the event as ever
}

bool QtEscapeKeySource::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress) {
                pressedSinceFlush_ = true;
                held_ = true;
            } else {
                held_ = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool QtEscapeKeySource::Poll()
{
    QCoreApplication::processEvents();
    // The server knows whether the key is down now; without one, only a press seen since
    // the flush counts as held (its release may yet be lost, but only within this run).
    const std::optional<bool> down = EscapeKeyDownOnServer();
    const bool pressed = pressedSinceFlush_ || down.value_or(held_);
    pressedSinceFlush_ = false;
    return pressed;
}

void QtEscapeKeySource::Flush()
{
    QCoreApplication::processEvents();
    // A press before now never stops what begins: not even one whose release went to
    // another window (a box or menu that the press closed), which would stay held.
    pressedSinceFlush_ = false;
    held_ = false;
}

QtLaunchWatchClock::QtLaunchWatchClock() : timer_(new QTimer(this))
{
    // Often enough that a failure is told while the user still waits for the file.
    timer_->setInterval(200);
    connect(timer_, &QTimer::timeout, this, &QtLaunchWatchClock::Tick);
    SetLaunchWatchClock(this);
}

QtLaunchWatchClock::~QtLaunchWatchClock() { SetLaunchWatchClock(nullptr); }

void QtLaunchWatchClock::WatchBegan()
{
    if (!timer_->isActive()) timer_->start();
}

bool QtLaunchWatchClock::NothingInTheWay()
{
    // This clock's own tick is the one event handled now.
    return !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           OrvexApplication::EventDepth() <= 1;
}

void QtLaunchWatchClock::Tick()
{
    bool more = CheckStartedPrograms();
    if (more && NothingInTheWay()) {
        TellLateLaunchFailures();
        more = CheckStartedPrograms();
    }
    if (!more) timer_->stop();
}

void InstallQtPlatform()
{
    static QtUiBackend ui;
    static QtEscapeKeySource* escape = new QtEscapeKeySource();
    static QtLaunchWatchClock* launchWatch = new QtLaunchWatchClock();
    (void)launchWatch;
    SetUiBackend(&ui);
    SetEscapeKeySource(escape);
    TakePastedTextAsTyped();
}

} // namespace orvex
