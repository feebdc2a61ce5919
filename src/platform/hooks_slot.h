// Where the core reaches a window it may not include: one slot per hooks interface holds
// the window that registered itself, or a default whose calls do nothing while none has
// (tests, the console, a window not yet made). Every *_hooks.cpp keeps its slots on this.
#pragma once

namespace orvex {

template <class Hooks>
class HooksSlot {
public:
    Hooks& Get() { return registered_ ? *registered_ : fallback_; }
    // nullptr puts the do-nothing default back.
    void Register(Hooks* hooks) { registered_ = hooks; }

private:
    Hooks fallback_;
    Hooks* registered_ = nullptr;
};

} // namespace orvex
