// What the report tests share: a temporary installation with a recorded browser and
// scripted boxes, and pages written by hand with LF line ends turned into the CR LF
// lines the reports write.
#pragma once

#include "platform/record_file.h"
#include "platform/scripted_ui.h"
#include "platform/system.h"
#include "store/job.h"
#include "store/settings.h"
#include "store/store_globals.h"
#include "support/temp_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvex::test {

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStoreGlobals();
        gDefaults.TempDir = install.temp.string();
        gDefaults.Browser = "firefox --new-window";
    }
    void TearDown() override
    {
        SetWriteFault(nullptr);
        ResetStoreGlobals();
    }

    std::filesystem::path Page(const std::string& name) const { return install.temp / name; }
    std::string ReadPage(const std::string& name) const { return TempInstall::Read(Page(name)); }

    // The browser was started once, on the page as one argument of its own.
    void ExpectOpened(const std::string& name) const
    {
        ASSERT_EQ(browser.launches.size(), 1u);
        EXPECT_EQ(browser.launches[0], (std::vector<std::string>{"firefox", "--new-window", Page(name).string()}));
    }

    TempInstall install;
    ScriptedUi ui;
    RecordingLauncher browser;
};

// One route link of a test job: link number, full and abbreviated names, its section's
// route number and name, section number, whether it is included, its structures.
struct LinkRow {
    const char* number;
    const char* fullName;
    const char* abbrevName;
    const char* sectionRoute;
    const char* sectionName;
    int16_t section;
    bool included;
    std::vector<std::string> plans;
};

inline void SetRoute(const std::string& routeNumber, const std::vector<LinkRow>& rows)
{
    gRouteHeader.RouteNumber = routeNumber;
    gRouteHeader.NumLinks = static_cast<int16_t>(rows.size());
    gRouteLinks.assign(1, RouteLink{});
    size_t most = 0;
    for (const LinkRow& row : rows) most = std::max(most, row.plans.size());
    gLinkPlans.ReDim({{0, static_cast<int>(rows.size())}, {0, static_cast<int>(most)}});
    for (size_t i = 0; i < rows.size(); ++i) {
        RouteLink link;
        link.LinkNumber = rows[i].number;
        link.FullName = rows[i].fullName;
        link.AbbrevName = rows[i].abbrevName;
        link.NumStructures = static_cast<int16_t>(rows[i].plans.size());
        link.SectionRouteNumber = rows[i].sectionRoute;
        link.SectionRouteName = rows[i].sectionName;
        link.SectionNumber = rows[i].section;
        link.Included = rows[i].included;
        gRouteLinks.push_back(link);
        for (size_t j = 0; j < rows[i].plans.size(); ++j)
            gLinkPlans(static_cast<int>(i + 1), static_cast<int>(j + 1)) = rows[i].plans[j];
    }
}

// Text written by hand with LF line ends, with the CR LF line ends the program writes.
inline std::string Crlf(const std::string& text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// A page written by hand: its lines (LF) with CR LF, between the head with `title` and the tail.
inline std::string HandPage(const std::string& title, const std::string& body)
{
    const ProgramVersion v = Version();
    return Crlf("<html>\n<head>\n<title>ORVEX" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                std::to_string(v.revision) + ":  " + title + "</title>\n</head>\n<body bgcolor=\"white\">\n" + body +
                "</body>\n</html>\n");
}

} // namespace orvex::test
