// The job file the last analysis run leaves beside its log in the temporary-files folder:
// the job as it stood when the run began, one "Name=Value" item a line (written by the
// analysis, which defines its items). Its "KVNumber=" names the job; each "LinkN=" item a
// route link ("number,included" or "number,left out"), followed by its structures in
// route order (the dummy link's are the job's own extra structures).
#pragma once

#include "store/job.h"

#include <string>
#include <vector>

namespace orvex {

inline constexpr const char* kLogJobFile = "Log-job.txt";

// The extra structures the last run took for job `kvNumber` on the dummy link, in the
// list's own order, joined by ", ": a working copy that does not carry its list takes it
// from here. Empty when the file is not there or cannot be read, names another job (or
// none), holds another route than `header` and `links` (its links, in order, each
// included or left out alike), or lists no structures on the dummy link.
std::string ExtraStructuresOfLastRun(const std::string& kvNumber, const RouteHeader& header,
                                     const std::vector<RouteLink>& links);

} // namespace orvex
