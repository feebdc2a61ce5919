/*
 * Routes the studies' progress calls through one program-wide slot.
 */
#include "vehicles/load_ratio_hooks.h"

#include "platform/hooks_slot.h"

namespace orvex {

namespace {
HooksSlot<LoadRatioProgressHooks> gLoadRatioProgress;
} // namespace

LoadRatioProgressHooks& LoadRatioProgress() { return gLoadRatioProgress.Get(); }

// Pass nullptr before the form is destroyed, or later calls reach a dead object.
void RegisterLoadRatioProgress(LoadRatioProgressHooks* form) { gLoadRatioProgress.Register(form); }

} // namespace orvex
