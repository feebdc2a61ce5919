#include "platform/qt/application.h"
#include "support/test_scope.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Widget tests never need a display (test discovery runs this binary too).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The program's own application, so its event guard is under test as it runs.
    orvex::OrvexApplication app(argc, argv);
    // Each test leaves the program as it found it, so the tests pass in any order.
    orvex::test::LeaveProgramAsFoundAfterEachTest();
    return RUN_ALL_TESTS();
}
