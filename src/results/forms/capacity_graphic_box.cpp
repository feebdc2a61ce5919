#include "results/forms/capacity_graphic_box.h"

#include "platform/qt/qt_platform.h"

#include <QFrame>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace orvex {

namespace {

QColor ShapeColour(const std::string& name, const QPalette& palette)
{
    if (name == "shpGreen") return QColor(0, 255, 0);
    if (name == "shpYellow") return QColor(255, 255, 0);
    if (name == "shpOrange") return QColor(255, 128, 0);
    if (name == "shpRed") return QColor(255, 0, 0);
    if (name == "shpBlue") return palette.color(QPalette::Highlight);
    return QColor(192, 192, 192); // the capacity column
}

int Px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

} // namespace

CapacityGraphicBox::CapacityGraphicBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("Graphic");
    setFixedSize(Px(kGraphicWidth), Px(kGraphicHeight));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(grey);

    QFont small = font();
    small.setPointSizeF(6.5);
    const CapacityGraphic design; // only its part table is used
    for (const CapacityGraphic::Entry& e : design.Parts()) {
        QWidget* w = nullptr;
        if (e.kind == CapacityGraphic::Kind::Label) {
            auto* label = new QLabel(this);
            label->setTextFormat(Qt::PlainText);
            label->setAttribute(Qt::WA_TranslucentBackground);
            label->setFont(small);
            const std::string name = e.name;
            const bool centred = name != "lblBlueCap" && name != "Label12" && name != "Label13";
            label->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            if (name == "lblalt") label->setWordWrap(true);
            if (e.designText) label->setText(e.designText);
            w = label;
        } else if (e.kind == CapacityGraphic::Kind::Line) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::NoFrame);
            line->setAutoFillBackground(true);
            QPalette black = line->palette();
            black.setColor(QPalette::Window, Qt::black);
            line->setPalette(black);
            w = line;
        } else {
            auto* shape = new QFrame(this);
            shape->setFrameShape(QFrame::Box);
            shape->setAutoFillBackground(true);
            QPalette fill = shape->palette();
            fill.setColor(QPalette::Window, ShapeColour(e.name, palette()));
            shape->setPalette(fill);
            w = shape;
        }
        w->setObjectName(e.name);
        parts_[e.name] = w;
        places_[e.name] = {e.design.left, e.design.top, e.design.width, e.design.height};
        Put(e.name);
        // As at design: only the headings, the divider, the column and the middle value show.
        const std::string name = e.name;
        w->setVisible(name == "lblYellowCap" || name == "Label12" || name == "Label13" || name == "Divider" ||
                      name == "shpCol");
    }
    // Labels stand on the shapes.
    for (const CapacityGraphic::Entry& e : design.Parts())
        if (e.kind == CapacityGraphic::Kind::Label) parts_[e.name]->raise();
}

void CapacityGraphicBox::Put(const std::string& name)
{
    const Place& p = places_[name];
    int left = Px(p.left);
    int width = name == "Divider" ? 1 : Px(p.width);
    if (auto* label = qobject_cast<QLabel*>(parts_[name]); label && !label->wordWrap()) {
        // The designed width is the least: a longer text widens its label about the
        // same centre, within the box.
        const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
        if (needed > width) {
            const int centre = left + width / 2;
            width = std::min(needed, this->width());
            left = std::clamp(centre - width / 2, 0, this->width() - width);
        }
    }
    parts_[name]->setGeometry(left, Px(p.top), width, std::max(Px(p.height), 0));
}

void CapacityGraphicBox::KeepNamesOffValues()
{
    // A band too thin for its name and its value: the name stands just above the value.
    const std::pair<const char*, const char*> pairs[] = {
        {"lblUnrestricted", "lblGreenCap"}, {"lbl10kph", "lblYellowCap"}, {"lbl5kph", "lblOrangeCap"}};
    for (const auto& [name, value] : pairs) {
        QWidget* n = parts_[name];
        QWidget* v = parts_[value];
        if (!n->isVisibleTo(this) || !v->isVisibleTo(this)) continue;
        if (n->geometry().intersects(v->geometry())) n->move(n->x(), std::max(0, v->y() - n->height()));
    }
}

void CapacityGraphicBox::Apply(const CapacityGraphic& drawing)
{
    for (const CapacityGraphic::Entry& e : drawing.Parts()) {
        Place& p = places_[e.name];
        if (e.part->top) p.top = *e.part->top;
        if (e.part->height) p.height = *e.part->height;
        if (e.part->text)
            if (auto* label = qobject_cast<QLabel*>(parts_[e.name])) label->setText(ToQt(*e.part->text));
        Put(e.name);
        parts_[e.name]->setVisible(e.part->visible);
    }
    KeepNamesOffValues();
}

} // namespace orvex
