/*
 * Carries text and cells between the structure data and the widgets, and builds the labels, colour
 * and button of the help windows. CommentsBox remembers both the text it was given and the form it
 * showed, and compares the two to tell whether the user edited. The grid functions copy cell by
 * cell between a FlexGrid and a GridModel.
 */
#include "structures/forms/structure_widgets.h"

#include "platform/qt/control_events.h"
#include "platform/qt/flex_grid.h"
#include "platform/qt/qt_platform.h"
#include "structures/structure_dialogs.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvex {

void CommentsBox::SetText(const std::string& text)
{
    QString shown = ToQtLines(text);
    shown.replace('\r', '\n'); // a lone CR breaks the line too
    // Both copies are stored before the box changes, so a handler of the text change that calls
    // Text() already gets the new text.
    set_ = text;
    shown_ = shown;
    // Setting an equal text would still reset the cursor and the undo history.
    if (toPlainText() != shown) setPlainText(shown);
}

std::string CommentsBox::Text() const
{
    const QString shown = toPlainText();
    // An edit that was taken back by hand also counts as unedited, and the original line breaks
    // return.
    if (shown == shown_) return set_;
    return FromQtLines(shown);
}

void ReadGridModel(const FlexGrid* grid, GridModel& model)
{
    // The size goes first, since SetTextMatrix ignores cells outside the model.
    model.SetRows(grid->Rows());
    model.SetCols(grid->Cols());
    for (int r = 0; r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c) model.SetTextMatrix(r, c, grid->TextMatrix(r, c));
    model.Row = grid->Row();
    model.Col = grid->Col();
}

void ShowGridModel(const GridModel& model, FlexGrid* grid, bool centred)
{
    // The model's Row, Col and EditorOpen are not carried over; only size, texts and alignment
    // reach the grid.
    if (grid->Cols() != model.Cols()) grid->SetCols(model.Cols());
    if (grid->Rows() != model.Rows()) grid->SetRows(model.Rows());
    for (int r = 0; r < model.Rows(); ++r)
        for (int c = 0; c < model.Cols(); ++c) {
            if (grid->TextMatrix(r, c) != model.TextMatrix(r, c)) grid->SetTextMatrix(r, c, model.TextMatrix(r, c));
            if (!centred) continue;
            if (QTableWidgetItem* item = grid->item(r, c); item && item->textAlignment() != Qt::AlignCenter)
                item->setTextAlignment(Qt::AlignCenter);
        }
}

namespace {

QLabel* RichLabel(const QString& html)
{
    auto* label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

// A text that keeps its runs of blanks.
QString Kept(const std::string& text)
{
    // The caption is reduced before it is escaped: escaping first would turn "&&" into
    // "&amp;&amp;", which no longer holds the pair.
    return "<span style=\"white-space: pre-wrap\">" + PlainCaption(text).toHtmlEscaped() + "</span>";
}

} // namespace

QLabel* HelpHeading(const char* text) { return RichLabel("<b>" + Kept(text) + "</b>"); }

QLabel* HelpCodeLabel(const HelpCode& code)
{
    return RichLabel("<b>" + Kept(code.code) + "</b>" + Kept(std::string("  ") + code.text));
}

void SetWindowColour(QWidget* window, const QColor& colour)
{
    window->setAutoFillBackground(true);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, colour);
    window->setPalette(colours);
}

QPushButton* AddHelpOkButton(QDialog* dialog, QVBoxLayout* layout)
{
    // The stretch takes up the spare height above the button, so the texts must be in the layout
    // before this call.
    layout->addStretch();
    auto* ok = new QPushButton("OK");
    ok->setObjectName("cmdOK");
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    // Integer division gives a width of 533 pixels.
    dialog->setFixedWidth(8000 / 15);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return ok;
}

} // namespace orvex
