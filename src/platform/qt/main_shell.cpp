/*
 * Keeps the registered finder in one function-local static and calls it anew on each Shell(),
 * caching no window pointer.
 */
#include "platform/qt/main_shell.h"

namespace orvex {

namespace {
MainShell* (*&Finder())()
{
    static MainShell* (*find)() = nullptr;
    return find;
}
} // namespace

MainShell* Shell() { return Finder() ? Finder()() : nullptr; }

QWidget* ShellOwner()
{
    MainShell* shell = Shell();
    return shell ? shell->Owner() : nullptr;
}

void RegisterShell(MainShell* (*find)()) { Finder() = find; }

} // namespace orvex
