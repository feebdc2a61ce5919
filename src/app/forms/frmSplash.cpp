#include "app/forms/frmSplash.h"

#include "app/forms/frmMain.h"
#include "app/startup.h"
#include "platform/qt/form_utils.h"
#include "platform/qt/qt_platform.h"
#include "store/settings.h"

#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace orvex {

QPixmap ProgramLogo(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width, h = height;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 130, 180)); // water
    p.drawRect(QRectF(0, h * 0.78, w, h * 0.22));
    p.setBrush(QColor(60, 60, 70)); // deck
    p.drawRect(QRectF(0, h * 0.30, w, h * 0.10));
    QPainterPath arch; // two spans on one pier
    arch.moveTo(w * 0.04, h * 0.78);
    arch.quadTo(w * 0.27, h * 0.20, w * 0.48, h * 0.78);
    arch.moveTo(w * 0.52, h * 0.78);
    arch.quadTo(w * 0.73, h * 0.20, w * 0.96, h * 0.78);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 70), std::max(2.0, w / 20)));
    p.drawPath(arch);
    return picture;
}

frmSplash::frmSplash()
{
    setObjectName("frmSplash");
    // Borderless and not in the task bar.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(416, 201); // 6240 x 3015 twips
    setFocusPolicy(Qt::StrongFocus);

    lblOrvex = new QLabel("Orvex Analysis System", this);
    lblOrvex->setObjectName("lblOrvex");
    QFont title("Arial");
    title.setPointSizeF(26.25);
    title.setBold(true);
    // Where Arial is missing a wider face stands in: the title then steps down to fit.
    while (QFontMetrics(title).horizontalAdvance("Orvex Analysis System") > 384 && title.pointSizeF() > 12)
        title.setPointSizeF(title.pointSizeF() - 0.75);
    lblOrvex->setFont(title);
    lblOrvex->setAttribute(Qt::WA_TranslucentBackground);
    lblOrvex->setStyleSheet("color: #102a4c; background: transparent;");
    lblOrvex->setGeometry(16, 30, 384, 56);
    lblOrvex->setAlignment(Qt::AlignCenter);

    lblVersionNumber = new QLabel("Version 1.0", this);
    lblVersionNumber->setObjectName("lblVersionNumber");
    QFont version("Arial");
    version.setPointSizeF(11.25);
    lblVersionNumber->setFont(version);
    lblVersionNumber->setStyleSheet("color: #102a4c; background: transparent;");
    lblVersionNumber->setGeometry(16, 92, 384, 24);
    lblVersionNumber->setAlignment(Qt::AlignCenter);

    imgDunmarLogo = new QLabel(this);
    imgDunmarLogo->setObjectName("imgDunmarLogo");
    imgDunmarLogo->setPixmap(ProgramLogo(96, 56));
    imgDunmarLogo->setGeometry(304, 130, 96, 56);

    // The labels pass clicks on to the window.
    for (QLabel* label : {lblOrvex, lblVersionNumber, imgDunmarLogo})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(1500);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    Form_Load();
}

void frmSplash::Form_Load()
{
    ReadDefaultsFile();
    CentreForm(this); // on the screen: nothing else places a borderless window
    lblVersionNumber->setText(ToQt(VersionText()));
    Timer1->start();
}

void frmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(214, 230, 245));
    sky.setColorAt(1, QColor(160, 190, 220));
    p.fillRect(rect(), sky);
    // shpBorder: a border of width 2 inside the edge.
    p.setPen(QPen(QColor(16, 42, 76), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void frmSplash::Timer1_Timer() { OpenMainWindow(); }

// A click or a key skips the rest of the wait.
void frmSplash::Form_Click() { OpenMainWindow(); }
void frmSplash::Form_KeyPress(int) { OpenMainWindow(); }

void frmSplash::mousePressEvent(QMouseEvent*) { Form_Click(); }

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    Form_KeyPress(event->text().at(0).unicode());
}

void frmSplash::OpenMainWindow()
{
    Timer1->stop();
    if (opened_) return;
    opened_ = true;
    // Hidden, never closed: the program goes on without a visible window while the main
    // window's load shows its boxes.
    hide();
    frmMain* main = MainForm();
    main->setWindowIcon(ProgramLogo(32, 32));
    main->Show();
    main->ShowForm("frmSectionEntry");
}

} // namespace orvex
