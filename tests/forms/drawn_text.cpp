/*
 * Turns a widget into a picture plus the rectangle in it where text stands, then scores that
 * rectangle by its pixels. DrawBox picks the rectangle by widget kind, and its image and area are
 * in the form DrawnContrast takes; DrawnContrast counts colours and rates each against the
 * commonest through Contrast. ShownWhole stands apart: it compares font metrics with the label's
 * room and grabs no picture.
 */
#include "forms/drawn_text.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace orvex::test {

namespace {

double Luminance(const QColor& c)
{
    // Undoes the sRGB gamma, since the weights below hold for linear light; they sum to 1, so
    // white gives 1 and black 0.
    const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The order of the arguments doesn't matter: black and white give 1.05 / 0.05 = 21 either way,
    // equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double DrawnContrast(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    // QRect's bottom and right are inclusive, hence <=. Forcing alpha to opaque keeps one colour
    // from being counted under several keys.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    // An area trimmed to nothing runs no loop, and max_element would then return end(), which must
    // not be dereferenced.
    if (counts.empty()) return 1;
    const QColor background(
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
    double best = 1;
    for (const auto& [rgb, n] : counts) best = std::max(best, Contrast(QColor(rgb), background));
    return best;
}

std::optional<DrawnBox> DrawBox(QWidget* w)
{
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        if (box->text().trimmed().isEmpty()) return std::nullopt;
        return DrawnBox{box->grab().toImage(), box->rect().adjusted(3, 3, -3, -3)};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable() || combo->currentText().trimmed().isEmpty()) return std::nullopt; // its box counts
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return DrawnBox{combo->grab().toImage(), field.adjusted(1, 1, -1, -1)};
    }
    QString text;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) text = plain->toPlainText();
    else if (auto* rich = qobject_cast<QTextEdit*>(w)) text = rich->toPlainText();
    if (!text.trimmed().isEmpty()) {
        // Text is non-empty only if one of the two casts above succeeded, and both classes derive
        // from QAbstractScrollArea.
        auto* area = static_cast<QAbstractScrollArea*>(w);
        return DrawnBox{area->viewport()->grab().toImage(), area->viewport()->rect().adjusted(2, 2, -2, -2)};
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        const QAbstractItemModel* model = view->model();
        if (!model) return std::nullopt;
        const QRect shown = view->viewport()->rect();
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                const QRect cell = view->visualRect(index).intersected(shown);
                // Cells scrolled out of view have an empty intersection; the minimum of 6 leaves
                // at least 2 pixels after the trim below.
                if (model->data(index).toString().trimmed().isEmpty() || cell.width() < 6 || cell.height() < 6)
                    continue;
                return DrawnBox{view->viewport()->grab().toImage(), cell.adjusted(2, 2, -2, -2)};
            }
    }
    return std::nullopt;
}

bool ShownWhole(const QLabel* label)
{
    const QRect room = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    // Wrapped text is laid out at the room's width with practically unlimited height, so the
    // result tells the height it needs.
    const QSize needed =
        label->wordWrap()
            ? metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text()).size()
            : QSize(metrics.horizontalAdvance(label->text()), metrics.height());
    return needed.width() <= room.width() && needed.height() <= room.height() &&
           label->window()->rect().contains(QRect(label->mapTo(label->window(), QPoint(0, 0)), label->size()));
}

} // namespace orvex::test
