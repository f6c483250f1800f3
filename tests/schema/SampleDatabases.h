// Test fixture support: the sample installations (SOURCE, TARGET, MULTI) built once per test program
// from schema/ with the database console, in a temporary data directory, exactly as
// scripts/make-samples.sh builds them; and SCRATCH, a second copy of the target for tests whose data
// definition (ALTER TRIGGER commits, as in Oracle) keeps their changes.
#pragma once

#include <memory>
#include <string>

#include "db/Session.h"

namespace velaris::testing {

inline constexpr const char* kAdminPassword = "SYSTEM_SAMPLE";
inline constexpr const char* kOmraPassword = "OMRA_SAMPLE";

// The data directory holding the three databases; builds them on first use. Fails the calling test
// (ADD_FAILURE with the console's messages) and returns "" when they cannot be built.
const std::string& sampleDataDir();

// A new session logged on to an alias of the samples.
std::unique_ptr<db::Session> sampleSession(const std::string& alias, const std::string& user = "OMRA",
                                           const std::string& password = kOmraPassword);

}  // namespace velaris::testing
