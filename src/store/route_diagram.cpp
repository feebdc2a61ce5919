/*
 * Draws the job route as rows down a picture in one pass over the links. DrawRoute decides what
 * each item is, passes over the items above the scroll position and counts them with the rest,
 * while Strip holds the current row and turns it into coordinates. An item moves to its row before
 * it draws, except the first one drawn. The scroll bar gets its maximum at the end, from a count
 * that does not depend on the first item.
 */
#include "store/route_diagram.h"

#include "store/form_hooks.h"
#include "store/helpers.h"
#include "store/job.h"
#include "store/job_route.h"
#include "store/structure.h"

#include <algorithm>

namespace orvex {

namespace {

// Element 0 is passed over, as the numbers are held from element 1. The min keeps the start inside
// an empty list, which then holds nothing.
bool InPlanList(const std::vector<std::string>& list, const std::string& plan)
{
    return std::any_of(list.begin() + std::min<size_t>(1, list.size()), list.end(),
                       [&](const std::string& entry) { return EqualNoCase(entry, plan); });
}

// Blanks between a structure number and its carriageway mark, by the number's length.
std::string MarkGap(const std::string& plan)
{
    switch (plan.size()) {
    case 3: return std::string(5, ' ');
    case 4: return std::string(4, ' ');
    case 5: return std::string(2, ' ');
    default: return std::string(6, ' ');
    }
}

// The strip's geometry and the drawing of one row's parts; nothing is drawn on a row
// that starts below the picture.
class Strip {
public:
    // A picture 3000 wide gives a unit of 100 and a road from 900 to 1000; node codes then start
    // at 400 and names at 1200.
    explicit Strip(PictureCanvas& picture)
        : pic_(picture), height_(picture.ScaleHeight()), u_(picture.ScaleWidth() / 30),
          x0_(picture.ScaleWidth() / 3 - u_), y_(height_ / 200)
    {
    }

    void Road()
    {
        pic_.Line(x0_, 0, x0_, height_);
        pic_.Line(x0_ + u_, 0, x0_ + u_, height_);
    }
    void NextRow() { y_ += 3 * u_; }
    void Colour(int32_t colour) { pic_.SetForeColor(colour); }

    void NodeBox()
    {
        if (Shown()) pic_.Box(x0_, y_, x0_ + u_, y_ + u_);
    }
    void NodeCode(const std::string& code) { Text(x0_ - 5 * u_, code, 8, true); }
    void Name(const std::string& text, double points = 8) { Text(x0_ + 3 * u_, text, points, false); }
    void Disc()
    {
        if (!Shown()) return;
        // Circles a tenth of the radius apart make up the disc: with a unit of 100 they run 1, 6,
        // 11 up to 46.
        for (double r = 1; r <= u_ / 2; r += u_ / 20) pic_.Circle(x0_ + u_ / 2, y_ + u_, r);
    }

private:
    bool Shown() const { return y_ < height_; }
    void Text(double x, const std::string& text, double points, bool bold)
    {
        if (!Shown()) return;
        pic_.SetFont(points, bold);
        pic_.SetCurrentX(x);
        pic_.SetCurrentY(y_);
        pic_.Print(text);
    }

    PictureCanvas& pic_;
    // The order of declaration matters: x0_ is initialised from u_, and y_ from height_.
    double height_, u_, x0_, y_;
};

} // namespace

void DrawRoute(int firstItem, PictureCanvas& picture, DiagramScrollBar& scrollBar)
{
    if (gRouteHeader.NumLinks > 0)
        for (const char* menu : kRouteDiagramMenus) MainWindow().SetMenuEnabled(menu, true);

    picture.Cls();
    Strip strip(picture);
    strip.Road();

    // A plain int: a long route with its structures shown runs past 32,767 items.
    int items = 0;
    bool first = true;
    std::string lastEnd;
    // Items before the first one drawn are counted and passed over.
    auto skip = [&firstItem] {
        // Counts the parameter's own copy down, one step an item: with firstItem 3 the first two
        // calls return true and the later ones false.
        if (firstItem <= 1) return false;
        --firstItem;
        return true;
    };

    const int links = RouteLinkCount();
    for (int i = 1; i <= links; ++i) {
        const RouteLink& link = RouteLinkAt(i);
        if (gShowSelectedSection) {
            if (link.SectionRouteNumber != gSelectedSectionRoute || link.SectionNumber != gSelectedSection) continue;
            JobEntryForm().SetRouteNameText(link.SectionRouteName);
        } else if (!link.Included) {
            continue;
        }
        items += 2;
        const std::string startNode = link.LinkNumber.substr(0, 3);
        const std::string endNode = link.LinkNumber.size() > 3 ? link.LinkNumber.substr(3, 3) : std::string();

        if (!skip()) {
            // A link that starts where the last one ended shares its row, where the node code
            // already stands; only the box is added.
            if (startNode != lastEnd) {
                if (first) {
                    first = false;
                } else { // the links do not meet
                    strip.Colour(kBlue);
                    strip.NodeBox();
                    strip.Name("Dummy Link");
                    strip.Colour(kBlack);
                    strip.NextRow();
                }
                strip.NodeCode(startNode);
            }
            strip.NodeBox();
            strip.Colour(kBlack);
            if (link.NotInLinkList) {
                strip.Colour(kRed);
                strip.Name("NOT IN LINK DATABASE");
                strip.Colour(kBlack);
            } else {
                strip.Name(link.AbbrevName);
            }
        }

        if (gShowPlanNumbers) {
            for (int p = 1; p <= link.NumStructures; ++p) {
                ++items;
                if (skip()) continue;
                if (first) {
                    first = false;
                } else {
                    strip.Colour(kBlack);
                    strip.NextRow();
                }
                strip.Colour(kRed);
                strip.Disc();
                std::string text = RouteLinkPlan(i, p);
                // The left list is asked first, so a number in both lists is marked [L/CW] and
                // stays red.
                if (InPlanList(gLeftCWPlans, text)) {
                    text += MarkGap(text) + "[L/CW]";
                } else if (!Contains(text, "/") && InPlanList(gRightCWPlans, text)) {
                    text += MarkGap(text) + "[R/CW]";
                    strip.Colour(kBlue);
                }
                strip.Name(text, 6);
            }
        }

        if (!skip()) {
            lastEnd = endNode;
            if (first) {
                first = false;
            } else {
                strip.Colour(kBlack);
                strip.NextRow();
            }
            // The box of this node comes with the next link that starts here, or from the call
            // after the loop for the last node.
            strip.NodeCode(endNode);
        }
    }

    strip.Colour(kBlack);
    strip.NodeBox();
    scrollBar.SetMax(items);
}

} // namespace orvex
