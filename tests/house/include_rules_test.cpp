// The floors of the source tree, checked on its includes: Qt only in the forms and the
// platform's Qt backends, a platform that stands on nothing of ours, a core that never
// includes a window, and subsystem windows that reach the main window only through the
// platform's shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace orvex {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceRoot = fs::path(ORVEX_FIXTURES).parent_path().parent_path() / "src";

// The first folder of a path relative to src/ ("network" for "network/forms/frmBuildLink.h").
std::string TopFolder(const std::string& path)
{
    const size_t slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }
bool InFormsLayer(const std::string& file)
{
    return file.find("/forms/") != std::string::npos || StartsWith(file, "platform/qt/") || file == "app/main.cpp";
}

struct Include {
    std::string name; // as written between the quotes or brackets
    bool angled = false;
};

// The subsystems whose windows and core stay clear of the start-up subsystem.
const std::set<std::string> kBelowApp = {"analysis", "network", "results", "structures", "vehicles"};

// Why `file` (relative to src/) may not include `inc`, or nothing when it may.
// `subsystems` are the folders of src/ other than the platform.
std::optional<std::string> BrokenRule(const std::string& file, const Include& inc,
                                      const std::set<std::string>& subsystems)
{
    const std::string from = TopFolder(file);
    if (inc.angled) {
        static const std::regex qt("^Q[A-Za-z]");
        if (std::regex_search(inc.name, qt) && !InFormsLayer(file))
            return "Qt belongs to src/*/forms/ and src/platform/qt/";
        return std::nullopt;
    }
    const std::string to = TopFolder(inc.name);
    if (from == "platform" && subsystems.count(to)) return "the platform includes no subsystem";
    if (!InFormsLayer(file) && (inc.name.find("/forms/") != std::string::npos || StartsWith(inc.name, "platform/qt/")))
        return "core code never includes a form";
    if (kBelowApp.count(from) && to == "app") return "only app/ and main.cpp include the start-up subsystem";
    // A window of one subsystem opens no window of another: the main window does, through
    // the shell.
    if (from != "app" && from != to && subsystems.count(to) && inc.name.find("/forms/") != std::string::npos)
        return "a subsystem includes no other subsystem's window header";
    return std::nullopt;
}

std::vector<Include> IncludesOf(const fs::path& file)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, directive)) out.push_back({m[2].str(), m[1].str() == "<"});
    return out;
}

std::set<std::string> Subsystems()
{
    std::set<std::string> out;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSourceRoot))
        if (entry.is_directory() && entry.path().filename() != "platform") out.insert(entry.path().filename().string());
    return out;
}

TEST(IncludeRules, TellAllowedFromForbiddenIncludes)
{
    const std::set<std::string> subsystems = {"analysis", "app",        "network", "results",
                                              "store",    "structures", "vehicles"};
    struct Case {
        const char* file;
        Include inc;
        bool allowed;
    };
    const Case cases[] = {
        {"platform/cell_editor_rules.cpp", {"platform/encoding.h"}, true},
        {"platform/qt/cell_editor.cpp", {"store/form_helpers.h"}, false},
        {"platform/qt/picture_box.h", {"store/route_diagram.h"}, false},
        {"platform/qt/picture_box.h", {"QWidget", true}, true},
        {"platform/record_file.cpp", {"QString", true}, false},
        {"store/route_diagram.cpp", {"QPainter", true}, false},
        {"store/route_diagram.cpp", {"string", true}, true},
        {"store/route_diagram.cpp", {"platform/picture_canvas.h"}, true},
        {"store/route_diagram.cpp", {"platform/qt/picture_box.h"}, false},
        {"network/route_editors.cpp", {"app/job_entry.h"}, false},
        {"network/route_editors.cpp", {"network/forms/frmManually.h"}, false},
        {"network/forms/frmBuildLink.cpp", {"app/forms/frmMain.h"}, false},
        {"results/forms/results_commands.cpp", {"app/main_commands.h"}, false},
        {"structures/forms/frmSectionPlan.cpp", {"vehicles/forms/frmLegalVehicle.h"}, false},
        {"structures/forms/frmSectionPlan.cpp", {"structures/forms/structure_widgets.h"}, true},
        {"structures/forms/frmSectionPlan.cpp", {"platform/qt/form_utils.h"}, true},
        {"structures/forms/frmSectionPlan.cpp", {"store/forms/frmMsg.h"}, false},
        {"analysis/forms/ResultWindow.cpp", {"store/route_diagram.h"}, true},
        {"structures/forms/frmSectionPlan.cpp", {"platform/qt/main_shell.h"}, true},
        {"vehicles/forms/frmSectionOptions.cpp", {"store/forms/frmMsg.h"}, false},
        {"app/forms/frmMain.cpp", {"structures/forms/frmSectionPlan.h"}, true},
        {"app/main.cpp", {"QApplication", true}, true},
        {"app/main.cpp", {"app/forms/frmSplash.h"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!BrokenRule(c.file, c.inc, subsystems).has_value(), c.allowed)
            << c.file << " includes " << c.inc.name;
}

TEST(IncludeRules, HoldOnTheSourceTree)
{
    ASSERT_TRUE(fs::is_directory(kSourceRoot / "platform")) << kSourceRoot;
    const std::set<std::string> subsystems = Subsystems();
    ASSERT_TRUE(subsystems.count("app") && subsystems.count("store") && subsystems.count("network"));
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kSourceRoot)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        ++files;
        const std::string file = entry.path().lexically_relative(kSourceRoot).generic_string();
        for (const Include& inc : IncludesOf(entry.path()))
            if (const std::optional<std::string> rule = BrokenRule(file, inc, subsystems))
                ADD_FAILURE() << "src/" << file << " includes " << (inc.angled ? "<" : "\"") << inc.name
                              << (inc.angled ? ">" : "\"") << ": " << *rule;
    }
    EXPECT_GT(files, 100);
}

} // namespace
} // namespace orvex
