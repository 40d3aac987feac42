#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/Account.h"
#include "server/Database.h"

namespace vornith::server {

struct AccountSummary {
    int64_t Id = 0;
    std::string UDID;
    std::string Nickname;
    int32_t PlayerLevel = 0;
    int32_t SoftCurrency = 0;
    int32_t HardCurrency = 0;
    int64_t LastLoginAt = 0;
    bool Banned = false;
};

// Accounts, bans, analytics counts and the season clock in the data folder's database. Every write is one
// transaction that has committed when the call returns.
class AccountStore {
public:
    static constexpr const char* DATABASE_FILE = "accounts.sqlite3";

    // Opens (and creates or upgrades) the database in the data folder.
    explicit AccountStore(const std::filesystem::path& dataDir);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    std::optional<Account> FindByIdentity(std::string_view strUDID);
    // Stores a new account and sets its Id.
    void Insert(Account& account);
    // Replaces the stored profile of an existing account.
    void Save(const Account& account);
    // Replaces several stored profiles in one transaction: all of them or none.
    void SaveAll(std::span<const Account> kAccounts);
    bool IsFriendTokenTaken(std::string_view strToken);

    bool IsBanned(std::string_view strIdentity);
    // False when the identity was banned already / was not banned.
    bool Ban(std::string_view strIdentity, int64_t iNow);
    bool Unban(std::string_view strIdentity);
    std::vector<AccountSummary> ListAccounts();

    void AddAnalytics(const std::map<std::string, int64_t>& kCounts);
    std::map<std::string, int64_t> Analytics();

    std::optional<SeasonState> LoadSeason();
    void SaveSeason(const SeasonState& season);

private:
    struct Statements;
    void CreateSchema();
    void WriteProfile(const Account& account);

    Database m_kDb;
    std::unique_ptr<Statements> m_pSql;
};

}  // namespace vornith::server
