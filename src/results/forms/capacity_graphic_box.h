// The picture box "Graphic" of the review tab: its shapes and labels placed at twips / 15
// pixels, moved and shown as a drawing of results/capacity_graphic.h says.
#pragma once

#include "results/capacity_graphic.h"

#include <QWidget>

#include <map>
#include <string>

namespace orvex {

class CapacityGraphicBox : public QWidget {
    Q_OBJECT
public:
    explicit CapacityGraphicBox(QWidget* parent = nullptr);

    // Applies a drawing: visibilities always; tops, heights and texts where it gives them.
    void Apply(const CapacityGraphic& drawing);

    // A part's place in twips as it stands now.
    struct Place {
        float left, top, width, height;
    };
    Place PlaceOf(const std::string& name) const { return places_.at(name); }

private:
    void Put(const std::string& name);
    void KeepNamesOffValues();
    std::map<std::string, QWidget*> parts_;
    std::map<std::string, Place> places_;
};

} // namespace orvex
