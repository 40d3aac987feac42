#pragma once

#include <filesystem>
#include <string>

namespace vornith::app {

// Sends the log to stderr and to a file; the previous run's file is kept beside it as vornith.1.log.
// False with the reason in error when the file cannot be opened (stderr logging works anyway).
bool SetupLogging(const std::filesystem::path& file, bool bVerbose, std::string& error);

}  // namespace vornith::app
