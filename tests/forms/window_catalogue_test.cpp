// The catalogue of windows itself: every case opens its window.
#include "forms/window_catalogue.h"

#include "platform/qt/render_png.h"

#include <QMdiSubWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace orvex::test {
namespace {

// A case's name becomes its gtest parameter name in the instantiation below, and gtest accepts
// only unique names of letters, digits and underscores there.
TEST(WindowCatalogue, NamesAreUniqueTestNames)
{
    std::set<std::string> names;
    for (const WindowCase& c : WindowCatalogue()) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        EXPECT_EQ(c.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
                  std::string::npos)
            << c.name;
    }
}

class CatalogueWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CatalogueWindow, Opens)
{
    WindowSession session;
    // VisitWindow never calls the lambda when the window does not show, so without this flag its
    // checks would be skipped and the test would pass.
    bool looked = false;
    VisitWindow(session, GetParam(), [&](QWidget* form) {
        looked = true;
        EXPECT_TRUE(form->isVisible());
        QWidget* window = form;
        // A child window of the main window has its title bar and border in the QMdiSubWindow
        // around it, so that parent is rendered instead.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget())) window = frame;
        RenderToPng(window, QString::fromStdString("window-" + GetParam().name));
    });
    EXPECT_TRUE(looked) << GetParam().form << " never showed";
}

// gtest builds this list while registering tests, before any test body runs, so WindowCatalogue()
// has to work without a WindowSession.
INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueWindow, ::testing::ValuesIn(WindowCatalogue()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.name; });

} // namespace
} // namespace orvex::test
