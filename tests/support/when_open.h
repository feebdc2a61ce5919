// Acting on a modal dialog from a test: the act runs once the dialog's exec is waiting.
#pragma once

#include "support/test_scope.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace orvex::test {

// Runs `act` on the modal dialog of class Dialog once it is the one in front. It looks
// at each turn of the event loop, so boxes or other dialogs that come first do no harm;
// a dialog that is not in front within a few seconds fails the test. The look ends with
// the test.
template <class Dialog>
void WhenOpen(std::function<void(Dialog*)> act, QDeadlineTimer deadline = QDeadlineTimer(5000))
{
    QTimer::singleShot(0, TestScope(), [act, deadline] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) act(dialog);
        else if (deadline.hasExpired()) ADD_FAILURE() << "no " << Dialog::staticMetaObject.className() << " opened";
        else WhenOpen<Dialog>(act, deadline);
    });
}

} // namespace orvex::test
