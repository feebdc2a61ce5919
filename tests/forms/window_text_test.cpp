// Every window of the program, opened offscreen as the program opens it, shows the whole
// text of each caption, label, option, check box, tab and column title at the
// platform's font (in a window the user cannot widen, the titles in view at opening
// too), and no control squeezed below its text's height or lying over another; its
// one-line boxes show the beginning of what they hold, and its own caption fits its
// width. The data of its boxes switched off reads against their background.
#include "forms/drawn_text.h"
#include "forms/window_catalogue.h"

#include "app/forms/frmMain.h"
#include "app/forms/frmSectionEntry.h"

#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/render_png.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace orvex::test {
namespace {

// ---- What is measured -------------------------------------------------------------------

QString Path(const QWidget* w, const QWidget* root)
{
    QString path = w->objectName().isEmpty() ? QString(w->metaObject()->className()) : w->objectName();
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith("qt_")) path = p->objectName() + "." + path;
    return path;
}

// A button's text as it shows: a single '&' marks the shortcut, "&&" shows one.
QString ShownText(QString text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

int WidestLine(const QFontMetrics& fm, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The same, in fractions of a pixel rounded up, as a grid cell lays its text out.
int WidestLine(const QFontMetricsF& fm, const QString& text)
{
    qreal widest = 0;
    for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return static_cast<int>(std::ceil(widest));
}

int LineCount(const QString& text) { return static_cast<int>(text.count('\n')) + 1; }

bool ShownOnScreen(const QWidget* w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

// Whether the widget lies in a part of the window that scrolls (its cut edge is seen by
// scrolling, not lost).
bool InScrolledArea(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QTableView*>(p)) return true;
    return false;
}

class Findings {
public:
    void Add(const QWidget* w, const QWidget* root, const QString& what)
    {
        list_.push_back((Path(w, root) + ": " + what).toStdString());
    }
    const std::vector<std::string>& List() const { return list_; }

private:
    std::vector<std::string> list_;
};

void CheckLabel(const QLabel* label, const QWidget* root, Findings& out)
{
    if (label->text().isEmpty() || !label->pixmap().isNull()) return;
    const QFontMetrics fm = label->fontMetrics();
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (label->wordWrap()) {
        // Wrapped: every line must fit in the height (the last one with its descenders),
        // and no single word may be wider than the label.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            out.Add(label, root,
                    QString("wrapped text needs %1 px of height, has %2").arg(needed).arg(label->height()));
        if (!rich)
            for (const QString& word : label->text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
                if (fm.horizontalAdvance(word) > room.width())
                    out.Add(label, root, QString("word \"%1\" wider than the label").arg(word));
        return;
    }
    int width = 0, height = 0;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        width = static_cast<int>(std::ceil(doc.idealWidth()));
        height = static_cast<int>(std::ceil(doc.size().height()));
    } else {
        width = WidestLine(fm, label->text());
        height = LineCount(label->text()) * fm.height();
    }
    if (label->indent() > 0) room.setLeft(room.left() + label->indent());
    if (width > room.width())
        out.Add(label, root, QString("\"%1\" needs %2 px, has %3").arg(label->text()).arg(width).arg(room.width()));
    if (height > room.height())
        out.Add(label, root,
                QString("\"%1\" needs %2 px of height, has %3").arg(label->text()).arg(height).arg(room.height()));
}

void CheckButton(const QAbstractButton* button, const QWidget* root, Findings& out)
{
    if (qobject_cast<const QToolButton*>(button)) return; // toolbar pictures
    const QString text = ShownText(button->text());
    if (text.isEmpty()) return;
    const QFontMetrics fm = button->fontMetrics();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<const QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (contents != QStyle::SE_PushButtonContents) room.setRight(button->width() - 1); // text may run to the edge
    int width = WidestLine(fm, text);
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    const int height = LineCount(text) * fm.height();
    if (width > room.width())
        out.Add(button, root, QString("\"%1\" needs %2 px, has %3").arg(text).arg(width).arg(room.width()));
    if (height > button->height())
        out.Add(button, root,
                QString("\"%1\" needs %2 px of height, has %3").arg(text).arg(height).arg(button->height()));
}

void CheckGroupBox(const QGroupBox* box, const QWidget* root, Findings& out)
{
    if (box->title().isEmpty()) return;
    const QString title = ShownText(box->title());
    // The title stands inside the frame, beside its left edge.
    const int width = box->fontMetrics().horizontalAdvance(title) + 8;
    if (width > box->width())
        out.Add(box, root, QString("title \"%1\" needs %2 px, has %3").arg(title).arg(width).arg(box->width()));
}

void CheckTabBar(const QTabBar* bar, const QWidget* root, Findings& out)
{
    const QFontMetrics fm = bar->fontMetrics();
    const int padding = 2 * bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) continue;
        const QRect tab = bar->tabRect(i);
        const QString text = ShownText(bar->tabText(i));
        if (tab.right() >= bar->width() || tab.left() < 0)
            out.Add(bar, root, QString("tab \"%1\" lies beyond the tab bar").arg(text));
        else if (fm.horizontalAdvance(text) > tab.width() - padding / 2)
            out.Add(bar, root, QString("tab \"%1\" cut").arg(text));
    }
}

bool FixedWidth(const QWidget* window) { return window->minimumWidth() == window->maximumWidth(); }

// Column titles: a grid's fixed rows (and fixed columns), or a table's header.
void CheckGrid(const QTableView* table, const QWidget* root, Findings& out)
{
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) +
                       (table->showGrid() ? 1 : 0);
    const QFontMetrics fm = table->fontMetrics();
    const QAbstractItemModel* model = table->model();
    if (!model) return;
    if (const auto* grid = qobject_cast<const FlexGrid*>(table)) {
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c) {
                if (r >= grid->FixedRows() && c >= grid->FixedCols()) continue;
                if (grid->isRowHidden(r) || grid->isColumnHidden(c) || grid->ColWidth(c) <= 0) continue;
                const QString text = QString::fromStdString(grid->DisplayText(r, c));
                if (text.trimmed().isEmpty()) continue;
                // Windows-1252 text: measure what the cell shows.
                const QString shown = model->index(r, c).data(Qt::DisplayRole).toString();
                const QString measured = shown.isEmpty() ? text : shown;
                // As the cell lays its text out: in fractions of a pixel.
                const int width = WidestLine(QFontMetricsF(grid->font()), measured) + margin;
                if (width > grid->columnWidth(c))
                    out.Add(grid, root,
                            QString("title \"%1\" (row %2, column %3) needs %4 px, has %5")
                                .arg(measured)
                                .arg(r)
                                .arg(c)
                                .arg(width)
                                .arg(grid->columnWidth(c)));
                if (LineCount(measured) * fm.height() > grid->rowHeight(r))
                    out.Add(grid, root, QString("title \"%1\" (row %2) needs more height").arg(measured).arg(r));
                // In a window the user cannot widen, a title that starts in view shows whole
                // at opening: one cut by the grid's right edge reads as its first letters,
                // even where the grid scrolls sideways to the rest.
                const int x = grid->columnViewportPosition(c), shownPart = grid->viewport()->width() - x;
                if (FixedWidth(grid->window()) && x >= 0 && shownPart > 0 && shownPart < width &&
                    shownPart < grid->columnWidth(c))
                    out.Add(grid, root,
                            QString("title \"%1\" (row %2, column %3) is cut by the grid's edge: %4 px of %5 shown")
                                .arg(measured)
                                .arg(r)
                                .arg(c)
                                .arg(shownPart)
                                .arg(width));
            }
    }
    const QHeaderView* header = table->horizontalHeader();
    if (header->isVisible()) {
        const int headerMargin = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const QFontMetrics hfm = header->fontMetrics();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->isSectionHidden(c)) continue;
            const QString text = model->headerData(c, Qt::Horizontal).toString();
            if (text.isEmpty()) continue;
            int width = WidestLine(hfm, text) + headerMargin;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == c)
                width += table->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + headerMargin;
            if (width > header->sectionSize(c))
                out.Add(table, root,
                        QString("column title \"%1\" needs %2 px, has %3")
                            .arg(text)
                            .arg(width)
                            .arg(header->sectionSize(c)));
        }
    }
    // Columns that lie beyond the right edge with no way to scroll to them.
    const bool scrolls = table->horizontalScrollBar()->isVisible() ||
                         (qobject_cast<const FlexGrid*>(table) && static_cast<const FlexGrid*>(table)->ColScrollBar() &&
                          static_cast<const FlexGrid*>(table)->ColScrollBar()->isVisible());
    if (!scrolls) {
        const int right = table->viewport()->width();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table->isColumnHidden(c) || table->columnWidth(c) <= 0) continue;
            const int x = table->columnViewportPosition(c);
            if (x >= 0 && x + table->columnWidth(c) > right + 1)
                out.Add(table, root,
                        QString("column %1 (\"%2\") lies %3 px beyond the visible part with no scroll bar")
                            .arg(c)
                            .arg(qobject_cast<const FlexGrid*>(table)
                                     ? QString::fromStdString(static_cast<const FlexGrid*>(table)->TextMatrix(0, c))
                                     : model->headerData(c, Qt::Horizontal).toString())
                            .arg(x + table->columnWidth(c) - right));
        }
    }
}

// A one-line box holding more than it shows opens at its beginning (its caret at the
// start), not at its end.
void CheckLineEdit(const QLineEdit* box, const QWidget* root, Findings& out)
{
    const QString text = box->displayText();
    if (text.isEmpty() || box->cursorPosition() == 0) return;
    const QMargins margins = box->textMargins();
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const int room = box->width() - 2 * frame - 4 - margins.left() - margins.right(); // 2 px inside each side
    if (box->fontMetrics().horizontalAdvance(text) <= room) return;
    out.Add(box, root,
            QString("holds \"%1\" but is scrolled to character %2 of it").arg(text).arg(box->cursorPosition()));
}

// A window's caption as a window manager draws it: in a bold face beside the window's
// icon and its buttons, for which about 100 px are kept. A caption wider than what is
// left is cut off by the window manager.
void CheckCaption(const QWidget* window, Findings& out)
{
    const QString caption = window->windowTitle().trimmed();
    if (caption.isEmpty()) return;
    QFont bold = window->font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(caption) + 100;
    if (needed > window->frameGeometry().width())
        out.Add(window, window,
                QString("caption \"%1\" needs a window %2 px wide, has %3")
                    .arg(caption)
                    .arg(needed)
                    .arg(window->frameGeometry().width()));
}

// A control that its parent cuts off (it reaches beyond the parent's edge).
void CheckInsideParent(const QWidget* w, const QWidget* root, Findings& out)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w == root || w->isWindow() || InScrolledArea(w)) return;
    if (qobject_cast<const QAbstractScrollArea*>(parent)) return;
    if (!parent->rect().contains(w->geometry()))
        out.Add(w, root,
                QString("reaches beyond its container (%1,%2 %3x%4 in %5x%6)")
                    .arg(w->x())
                    .arg(w->y())
                    .arg(w->width())
                    .arg(w->height())
                    .arg(parent->width())
                    .arg(parent->height()));
}

bool Checked(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTableView*>(w);
}

// Two controls of one container lying over each other.
void CheckOverlaps(const QWidget* parent, const QWidget* root, Findings& out)
{
    std::vector<const QWidget*> kids;
    for (const QObject* o : parent->children())
        if (auto* w = qobject_cast<const QWidget*>(o); w && !w->isWindow() && ShownOnScreen(w) && Checked(w))
            kids.push_back(w);
    for (size_t i = 0; i < kids.size(); ++i)
        for (size_t j = i + 1; j < kids.size(); ++j) {
            const QRect both = kids[i]->geometry() & kids[j]->geometry();
            // One control wholly in another's place is a designed stack (a button kept
            // beneath another), not text laid over text.
            if (kids[i]->geometry() == kids[j]->geometry()) continue;
            if (both.width() > 1 && both.height() > 1) out.Add(kids[i], root, "lies over " + Path(kids[j], root));
        }
}

std::vector<std::string> CutTexts(const QWidget* root)
{
    Findings out;
    if (root->isWindow()) CheckCaption(root, out);
    std::vector<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<QWidget*>()) widgets.push_back(w);
    for (const QWidget* w : widgets) {
        if (!ShownOnScreen(w)) continue;
        if (w != root && w->window() != root->window()) continue; // another window of its own
        if (auto* label = qobject_cast<const QLabel*>(w)) CheckLabel(label, root, out);
        else if (auto* button = qobject_cast<const QAbstractButton*>(w)) CheckButton(button, root, out);
        else if (auto* box = qobject_cast<const QGroupBox*>(w)) CheckGroupBox(box, root, out);
        else if (auto* bar = qobject_cast<const QTabBar*>(w)) CheckTabBar(bar, root, out);
        else if (auto* table = qobject_cast<const QTableView*>(w)) CheckGrid(table, root, out);
        else if (auto* box = qobject_cast<const QLineEdit*>(w)) CheckLineEdit(box, root, out);
        if (Checked(w)) CheckInsideParent(w, root, out);
        CheckOverlaps(w, root, out);
    }
    return out.List();
}

// ---- The windows ------------------------------------------------------------------------

class EveryWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(EveryWindow, ShowsItsWholeText)
{
    WindowSession session;
    bool looked = false;
    VisitWindow(session, GetParam(), [&](QWidget* form) {
        looked = true;
        // A child form is looked at in its frame (its caption belongs to the frame).
        QWidget* window = form;
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) window = frame;
        RenderToPng(window, QString::fromStdString("window-" + GetParam().name));
        const std::vector<std::string> cut = CutTexts(form);
        std::string all;
        for (const std::string& line : cut) all += "\n  " + line;
        EXPECT_TRUE(cut.empty()) << GetParam().form << ":" << all;
    });
    EXPECT_TRUE(looked) << GetParam().form << " never showed";
}

// ---- What a box will save ------------------------------------------------------------------

// Every text box of every window shows, as soon as a character the records cannot hold is
// typed or pasted into it, the "?" its record will hold (or nothing, where its key filter
// drops a "?").
TEST_P(EveryWindow, ShowsInEachTextBoxWhatItsRecordWillHold)
{
    TakePastedTextAsTyped();
    WindowSession session;
    VisitWindow(session, GetParam(), [&](QWidget* form) {
        QWidget* window = form->window();
        const auto shown = [](QWidget* box) {
            if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
            return static_cast<QPlainTextEdit*>(box)->toPlainText();
        };
        std::vector<QPointer<QWidget>> boxes;
        for (QWidget* w : window->findChildren<QWidget*>()) boxes.emplace_back(w);
        for (const QPointer<QWidget>& box : boxes) {
            if (!box) continue; // gone with a window a handler closed
            auto* line = qobject_cast<QLineEdit*>(box);
            auto* lines = qobject_cast<QPlainTextEdit*>(box);
            if ((!line && !lines) || box->window() != window || !box->isVisible() || !box->isEnabled()) continue;
            if ((line && line->isReadOnly()) || (lines && lines->isReadOnly())) continue;
            const QString outside = QString::fromUtf8("\xD0\x96\xF0\x9F\x9A\x9A");
            box->setFocus();
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, outside.left(1));
            QApplication::sendEvent(box, &typed);
            QGuiApplication::clipboard()->setText(outside);
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(box, &paste);
            if (!box || !box->isVisible()) continue; // its handler closed the window
            const QString text = shown(box);
            EXPECT_EQ(ToQt(FromQt(text)), text) << GetParam().form << ": " << Path(box, form).toStdString();
        }
    });
}

// The case of that name.
const WindowCase& Case(const std::string& name)
{
    for (const WindowCase& c : WindowCatalogue())
        if (c.name == name) return c;
    throw std::invalid_argument(name);
}

// ---- Boxes switched off -------------------------------------------------------------------

// Every box of the window that is switched off and shows data, with the contrast of its
// text as drawn.
std::vector<std::pair<std::string, double>> DisabledBoxContrasts(QWidget* root)
{
    std::vector<std::pair<std::string, double>> found;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isEnabled() || !ShownOnScreen(w) || w->window() != root->window()) continue;
        if (const std::optional<DrawnBox> drawn = DrawBox(w))
            found.emplace_back(Path(w, root).toStdString(), DrawnContrast(drawn->image, drawn->area));
    }
    return found;
}

// A box switched off keeps the data it shows readable on every window, whatever
// background it is drawn on: at least 3:1, as the classic grey on its button face.
TEST_P(EveryWindow, ShowsTheDataOfBoxesSwitchedOffReadably)
{
    WindowSession session;
    VisitWindow(session, GetParam(), [&](QWidget* form) {
        for (const auto& [box, contrast] : DisabledBoxContrasts(form))
            EXPECT_GE(contrast, 3.0) << GetParam().form << ": " << box;
    });
}

// Every text box of the job form, switched off with data in it, on each of its tabs, as
// drawn: the boxes the form keeps off (today's date, the working-stress factor, the extra
// structures and roads on their grey) and those that a state of the job switches off.
TEST(JobForm, EveryTextBoxSwitchedOffShowsItsDataReadably)
{
    WindowSession session;
    session.LoadDemoApplication("KV1000");
    session.Main()->ShowForm("frmSectionEntry");
    QWidget* job = session.Job();
    auto* tabs = job->findChild<QTabWidget*>("SSTabMain");
    ASSERT_TRUE(tabs);
    auto* extraStructures = job->findChild<QLineEdit*>("txtExtraStructures");
    ASSERT_TRUE(extraStructures);
    extraStructures->setText("1021, 1022, 1023");
    std::set<std::string> offByDesign;
    int measured = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        for (QLineEdit* box : tabs->widget(tab)->findChildren<QLineEdit*>()) {
            if (!ShownOnScreen(box)) continue;
            if (!box->isEnabled()) offByDesign.insert(box->objectName().toStdString());
            const QString was = box->text();
            const bool enabled = box->isEnabled();
            if (was.trimmed().isEmpty()) box->setText("1234.5 ABC");
            box->setEnabled(false);
            const std::optional<DrawnBox> drawn = DrawBox(box);
            ASSERT_TRUE(drawn) << box->objectName().toStdString();
            EXPECT_GE(DrawnContrast(drawn->image, drawn->area), 3.0) << box->objectName().toStdString();
            ++measured;
            box->setEnabled(enabled);
            if (box->text() != was) box->setText(was);
        }
        RenderToPng(job->parentWidget(), QString("disabled-boxes-job-tab%1").arg(tab));
    }
    EXPECT_GE(measured, 20);
    for (const char* name : {"txtTodayDate", "txtWSF", "txtExtraStructures", "txtExtraRoads"})
        EXPECT_TRUE(offByDesign.count(name)) << name << " was not switched off";
    // The extra roads of the transformer's application are there to be read.
    EXPECT_FALSE(job->findChild<QLineEdit*>("txtExtraRoads")->text().trimmed().isEmpty());
}

TEST(LoadRatioPanel, LabelsSwitchedOffStayLegibleOnItsOrange)
{
    WindowSession session;
    int disabled = 0;
    VisitWindow(session, Case("LoadRatioPanel"), [&](QWidget* panel) {
        const QColor orange = panel->palette().color(QPalette::Window);
        EXPECT_EQ(orange, QColor(255, 192, 128));
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->isEnabled() || !label->isVisible()) continue;
            ++disabled;
            const QColor text = label->palette().color(QPalette::Disabled, QPalette::WindowText);
            EXPECT_GE(Contrast(text, orange), 3.0) << Path(label, panel).toStdString();
        }
    });
    EXPECT_GT(disabled, 0) << "no label switched off to look at";
}

TEST(StructureForm, LongBoxTextsShowTheirBeginning)
{
    WindowSession session;
    VisitWindow(session, Case("Structure_tab0"), [](QWidget* form) {
        auto* location = form->findChild<QLineEdit*>("txtLocation");
        ASSERT_TRUE(location);
        EXPECT_FALSE(location->text().isEmpty());
        // Its first words are the ones in view, however long it is.
        EXPECT_EQ(location->cursorPosition(), 0);
    });
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryWindow, ::testing::ValuesIn(WindowCatalogue()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

} // namespace
} // namespace orvex::test
