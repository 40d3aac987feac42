/*
 * Lets an operator ban or unban a device identity and print a table of accounts, working straight
 * on the AccountStore in a data folder. Ban and Unban first check the identity, then prepare the
 * folder, open a store and report the outcome; ListAccounts insists on an existing database file
 * and prints what the store returns. Exceptions from the store become a line on err. The exit code
 * is 0 when the request was carried out, even if nothing had to change, 1 on failure and 2 for an
 * identity that breaks the text rules.
 */
#include "server/AdminCommands.h"

#include <chrono>
#include <ctime>
#include <iomanip>
#include <stdexcept>

#include "server/AccountStore.h"
#include "server/Paths.h"
#include "server/TextRules.h"

namespace vornith::server::admin {

namespace {

int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The text is 16 characters for a four-digit year, so it fits the buffer and leaves two spaces in
// the 18-wide column of ListAccounts; 0 gives 1970-01-01 00:00.
std::string UtcTime(int64_t iSeconds) {
    const auto t = static_cast<std::time_t>(iSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M", &tm);
    return buffer;
}

bool CheckIdentity(const std::string& strIdentity, std::ostream& err) {
    if (text::IsValidIdentity(strIdentity)) return true;
    err << "\"" << text::ForLog(strIdentity) << "\" is not a device identity (1 to " << text::kMaxIdentityBytes
        << " printable characters without spaces, '_', '$' or braces)\n";
    return false;
}

}  // namespace

int Ban(const std::filesystem::path& dataDir, const std::string& strIdentity, std::ostream& out, std::ostream& err) {
    if (!CheckIdentity(strIdentity, err)) return 2;
    try {
        PrepareDataDir(dataDir);
        AccountStore store(dataDir);
        // Looked up apart from the ban, because an identity may be banned before any account has
        // it; the answer changes only the wording of the message.
        const bool known = store.FindByIdentity(strIdentity).has_value();
        if (!store.Ban(strIdentity, UnixNow())) {
            out << strIdentity << " was banned already\n";
            return 0;
        }
        out << "banned " << strIdentity << (known ? "" : " (no account has this identity yet)") << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "ban failed: " << e.what() << "\n";
        return 1;
    }
}

int Unban(const std::filesystem::path& dataDir, const std::string& strIdentity, std::ostream& out, std::ostream& err) {
    if (!CheckIdentity(strIdentity, err)) return 2;
    try {
        PrepareDataDir(dataDir);
        AccountStore store(dataDir);
        out << (store.Unban(strIdentity) ? "unbanned " : "was not banned: ") << strIdentity << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "unban failed: " << e.what() << "\n";
        return 1;
    }
}

int ListAccounts(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    if (!std::filesystem::exists(dataDir / AccountStore::DATABASE_FILE)) {
        err << "no account database in " << dataDir.string() << "\n";
        return 1;
    }
    try {
        AccountStore store(dataDir);
        const auto rows = store.ListAccounts();
        out << std::left << std::setw(6) << "id" << std::setw(20) << "identity" << std::setw(26) << "nickname"
            << std::setw(7) << "level" << std::setw(11) << "gold" << std::setw(11) << "gems" << std::setw(18)
            << "last login (UTC)"
            << "banned\n";
        for (const AccountSummary& a : rows) {
            // setw holds for one field, so each needs its own, and it pads but does not cut: a
            // longer value shifts the rest of its row.
            out << std::left << std::setw(6) << a.Id << std::setw(20) << a.UDID << std::setw(26)
                << text::ToWireAscii(a.Nickname) << std::setw(7) << a.PlayerLevel << std::setw(11) << a.SoftCurrency
                << std::setw(11) << a.HardCurrency << std::setw(18) << UtcTime(a.LastLoginAt) << (a.Banned ? "yes" : "")
                << "\n";
        }
        out << rows.size() << (rows.size() == 1 ? " account\n" : " accounts\n");
        return 0;
    } catch (const std::exception& e) {
        err << "listing failed: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace vornith::server::admin
