/*
 * Undoes at the end of each test what the test left behind: the scope object goes first, then the
 * windows without a parent, then deletions still queued, and last the program's globals.
 */
#include "support/test_scope.h"

#include "support/program_globals.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace orvex::test {
namespace {

std::unique_ptr<QObject> gScope;

class LeaveProgramAsFound : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        gScope.reset();
        // Deleting one window may delete another in the list; its QPointer is then null, and
        // deleting null does nothing.
        QList<QPointer<QWidget>> left;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!window->parentWidget()) left.push_back(window);
        for (const QPointer<QWidget>& window : left) delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetProgramGlobals();
    }
};

} // namespace

QObject* TestScope()
{
    if (!gScope) gScope = std::make_unique<QObject>();
    return gScope.get();
}

void LeaveProgramAsFoundAfterEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeaveProgramAsFound);
}

} // namespace orvex::test
