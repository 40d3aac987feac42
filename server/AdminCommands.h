#pragma once

#include <filesystem>
#include <ostream>
#include <string>

// The operator's commands on a data folder's database; the program's subcommands call these. Each returns the
// process exit code and writes what it did to out, or why it could not to err.
namespace vornith::server::admin {

int Ban(const std::filesystem::path& dataDir, const std::string& strIdentity, std::ostream& out, std::ostream& err);
int Unban(const std::filesystem::path& dataDir, const std::string& strIdentity, std::ostream& out, std::ostream& err);
int ListAccounts(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err);

}  // namespace vornith::server::admin
