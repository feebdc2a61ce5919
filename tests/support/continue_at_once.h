// Stands in for the prompt "Application already exists in Database" answered Continue at
// once: the job is saved over its number.
#pragma once

#include "store/form_hooks.h"
#include "store/saved_applications.h"

namespace orvex::test {

class ContinueAtOnce : public KVAExistsHooks {
public:
    void Show() override
    {
        OverwriteKVapp = true;
        SaveApplication();
        OverwriteKVapp = false;
    }
};

} // namespace orvex::test
