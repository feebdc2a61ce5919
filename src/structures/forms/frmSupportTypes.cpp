/*
 * Builds a help dialog that stacks a painted picture, a note, one label for each support code and
 * an OK button in a vertical layout. ShowDialog hands the class to ShowStructureDialog, which
 * constructs it on the stack, centres it and runs it until it closes. The picture keeps no state:
 * each repaint draws the beams again from one local table, so a change to a beam is a change to
 * that table alone.
 */
#include "structures/forms/frmSupportTypes.h"

#include "platform/qt/control_events.h"
#include "platform/ui.h"
#include "structures/forms/structure_widgets.h"
#include "structures/structure_dialogs.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace orvex {

namespace {

// Three beams drawn as lines on triangles, hinges as open circles, the codes under the
// spans they belong to.
class SupportsPicture : public QWidget {
public:
    SupportsPicture()
    {
        setObjectName("picSupports");
        setFixedSize(520, 330);
    }

protected:
    struct Beam {
        const char* title;
        int spans;
        std::vector<int> supports;                      // at span boundaries 0..spans
        std::vector<int> hinges;                        // at span boundaries
        int otherColourSpan;                            // drawn in another colour, -1 none
        std::vector<std::pair<int, const char*>> codes; // span index (from 0) and its code
    };

    void paintEvent(QPaintEvent*) override
    {
        const Beam beams[] = {
            {"Drop-in Span [DI]", 5, {0, 1, 4, 5}, {2, 3}, 2, {{2, "[DI]"}}},
            {"Cantilever Spans", 3, {1, 2}, {}, -1, {{0, "[CL]"}, {2, "[CR]"}}},
            {"Hinged Spans", 4, {0, 1, 2, 3, 4}, {2}, -1, {{1, "[HR]"}, {2, "[HL]"}}},
        };
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int left = 30, width = 460;
        int top = 22;
        for (const Beam& beam : beams) {
            QFont bold = font();
            bold.setBold(true);
            p.setFont(bold);
            p.setPen(Qt::black);
            p.drawText(left, top, beam.title);
            p.setFont(font());
            const int y = top + 30;
            // The same 460 pixels serve each beam, so the span width varies: 92 for five spans,
            // 115 for four.
            const double step = static_cast<double>(width) / beam.spans;
            // Each boundary is worked out from the left edge and only then truncated, so rounding
            // does not add up along the beam. With three spans, boundaries 1 and 2 fall at 183 and
            // 336.
            const auto x = [&](double boundary) { return static_cast<int>(left + boundary * step); };
            for (int s = 0; s < beam.spans; ++s) {
                p.setPen(QPen(s == beam.otherColourSpan ? QColor(200, 0, 0) : QColor(0, 0, 160), 4));
                p.drawLine(x(s), y, x(s + 1), y);
            }
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(80, 80, 80));
            for (int b : beam.supports) {
                const QPoint tri[3] = {{x(b), y + 3}, {x(b) - 8, y + 17}, {x(b) + 8, y + 17}};
                p.drawPolygon(tri, 3);
            }
            // The hinges come after the beam line because their white fill has to cover it; drawn
            // earlier, the line would run through the circles.
            p.setBrush(Qt::white);
            for (int h : beam.hinges) p.drawEllipse(QPoint(x(h), y), 5, 5);
            p.setPen(Qt::black);
            for (const auto& [span, code] : beam.codes)
                p.drawText(QRect(x(span), y + 20, static_cast<int>(step), 20), Qt::AlignCenter, code);
            // The titles stand at 22, 127 and 232. A fourth beam would start at 337, below the
            // fixed height of 330, so the widget must grow with the table.
            top += 105;
        }
    }
};

} // namespace

// Naming the window hints leaves out the close button, so the title bar shows only the caption.
frmSupportTypes::frmSupportTypes(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmSupportTypes");
    setWindowTitle(kSupportTypesCaption);
    SetWindowColour(this, QColor(255, 224, 192)); // pale orange
    auto* layout = new QVBoxLayout(this);
    picSupports = new SupportsPicture;
    layout->addWidget(picSupports, 0, Qt::AlignHCenter);
    auto* note = new QLabel(PlainCaption(kSupportTypesNote));
    note->setWordWrap(true);
    layout->addWidget(note);
    for (const HelpCode& code : kSupportTypeCodes) layout->addWidget(HelpCodeLabel(code));
    cmdOK = AddHelpOkButton(this, layout);
}

int frmSupportTypes::ShowDialog() { return ShowStructureDialog<frmSupportTypes>("frmSupportTypes"); }

} // namespace orvex
