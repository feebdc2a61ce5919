// Acting on a modal dialog from a test: the act runs once the dialog's exec is waiting.
#pragma once

#include "support/test_scope.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace orvex::test {

// Runs `act` on the modal dialog of class Dialog once it is open.
template <class Dialog>
void WhenOpen(std::function<void(Dialog*)> act)
{
    QTimer::singleShot(0, test::TestScope(), [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "no such dialog open";
        act(dialog);
    });
}

} // namespace orvex::test
