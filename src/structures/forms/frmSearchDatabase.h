// "Search and query the Structure Database": finds structures by criteria, or lists every
// structure or every stand-alone one, and reports them as a web page, a text file or a
// spreadsheet. Its dialog "Other search criteria" adds six more tests; the dialog outlives
// a search form closed by its close box, so that its ticks reach the next search form.
#pragma once

#include "structures/structure_search.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orvex {

class frmSearchOtherCriteria : public QWidget {
    Q_OBJECT
public:
    frmSearchOtherCriteria();
    // The dialog of the program (loaded on first use), and whether it is loaded.
    static frmSearchOtherCriteria* Instance();
    static frmSearchOtherCriteria* Loaded();

    QLabel* Label1 = nullptr;
    QCheckBox *chkSecondCapacitySet = nullptr, *chkLoadRatioAnalysis = nullptr, *chkZeroGirderSpacing = nullptr,
              *chkFindDropinSpans = nullptr, *chkFindBCspecs = nullptr, *chkLowDesnVehFactor = nullptr;
    QPushButton* cmdOK = nullptr;
    std::array<QCheckBox*, 6> Boxes() const
    {
        return {chkSecondCapacitySet, chkLoadRatioAnalysis, chkZeroGirderSpacing,
                chkFindDropinSpans,   chkFindBCspecs,       chkLowDesnVehFactor};
    }
    void cmdOK_Click();
};

class frmSearchDatabase : public QWidget {
    Q_OBJECT
public:
    frmSearchDatabase();
    static frmSearchDatabase* Instance();
    // Structure > "Search database && run queries": shown modeless, centred when it was not open.
    static void ShowForm();

    QGroupBox *fraStructureTypes = nullptr, *fraSearchCriteria = nullptr, *fraReportType = nullptr,
              *fraReportValues = nullptr;
    QRadioButton *optSelectedCriteria = nullptr, *optStandaloneStrucs = nullptr, *optAllStructures = nullptr;
    QCheckBox *chkNoCapacityData = nullptr, *chkVspecified = nullptr, *chkRspecified = nullptr,
              *chkPSCgirders = nullptr, *chkForcedRestriction = nullptr, *chkClearanceOnly = nullptr;
    QPushButton *cmdOtherCriteria = nullptr, *cmdClearCriteria = nullptr;
    QLabel* lblOtherSearchCriteria = nullptr;
    QRadioButton *optDisplayWebReport = nullptr, *optDisplayTextReport = nullptr, *optExportToExcel = nullptr;
    QCheckBox *chkStructureNumber = nullptr, *chkStructureName = nullptr, *chkRoadName = nullptr,
              *chkDesignYear = nullptr, *chkSpanLength = nullptr, *chkSrchDataValue = nullptr;
    QPushButton *cmdBeginSearch = nullptr, *cmdCancel = nullptr, *cmdDisplayLastReport = nullptr, *cmdHelp = nullptr;

    void cmdBeginSearch_Click();
    void cmdOtherCriteria_Click();
    void cmdClearCriteria_Click();
    void cmdCancel_Click();

    // The last search.
    const SearchResults& Results() const { return mResults; }
    // The tests in force: boxes ticked and enabled, and the flags.
    SearchCriteria Criteria() const;
    ReportValues Values() const;

private:
    void Form_Load();
    void ReadOtherCriteria();
    void SetCriteriaEnabled(bool enabled);
    void SetDefaultReportValues();
    void ClearReportValues();
    void NameOrRoad(QCheckBox* clicked, QCheckBox* other);
    std::array<QCheckBox*, 6> CriteriaBoxes() const
    {
        return {chkNoCapacityData, chkVspecified, chkRspecified, chkPSCgirders, chkForcedRestriction, chkClearanceOnly};
    }

    SearchResults mResults;
    // mFindSecondCapSet, mFindRatioMethod, mFindZeroGirderSpacing, mFindDropinSpans,
    // mFindBCSpecs, mFindLowDesnVehFactor
    std::array<bool, 6> mFlags{};
};

} // namespace orvex
