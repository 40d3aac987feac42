/*
 * Keeps player profiles, bans, counters and the season row in SQLite through one set of prepared
 * statements that the methods share. Construction first brings the schema into place and then
 * prepares the statements, since preparing needs the tables to exist. A profile is split into one
 * accounts row plus child rows for skills, loadout, quests, chests and deals; loading gathers them
 * by account id, and saving rewrites them inside the caller's transaction. The column list, the
 * bind order and the read order are tied together by position, so a new profile column has to be
 * added to all of them at the same place.
 */
#include "server/AccountStore.h"

#include "net/WireText.h"

namespace vornith::server {

namespace {

// Compared with SQLite's user_version when the store opens. Raising it makes a server built with a
// lower number refuse the database.
constexpr int SCHEMA_VERSION = 1;

// Each statement uses IF NOT EXISTS, so running this on every start leaves existing tables as they
// are; a column added here does not reach a database that already has the table. The child tables
// are WITHOUT ROWID with account_id first in the key, so the rows of one account lie together and
// a lookup by account_id reads one range. SQLite enforces the REFERENCES and CASCADE clauses only
// while foreign keys are enabled on the connection. The CHECK on season limits that table to a
// single row.
constexpr const char* SCHEMA = R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY,
  udid TEXT NOT NULL UNIQUE,
  nickname TEXT NOT NULL,
  friend_token TEXT NOT NULL UNIQUE,
  hero_class INTEGER NOT NULL,
  level INTEGER NOT NULL,
  exp INTEGER NOT NULL,
  gold INTEGER NOT NULL,
  gems INTEGER NOT NULL,
  unlocks TEXT NOT NULL,
  rating INTEGER NOT NULL,
  games_completed INTEGER NOT NULL,
  stats TEXT NOT NULL,
  is_payer INTEGER NOT NULL,
  quest_points INTEGER NOT NULL,
  quest_reward_points INTEGER NOT NULL,
  quest_reward_chest TEXT NOT NULL,
  quests_refresh_at INTEGER NOT NULL,
  double_gold_until INTEGER NOT NULL,
  progressive_reward_at INTEGER NOT NULL,
  progressive_reward_index INTEGER NOT NULL,
  deals_refresh_at INTEGER NOT NULL,
  chest_speedup_at INTEGER NOT NULL,
  season_counter_player INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  last_login_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS skills (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  skill_type INTEGER NOT NULL,
  level INTEGER NOT NULL,
  cards INTEGER NOT NULL,
  PRIMARY KEY (account_id, skill_type)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS loadout (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  slot_key INTEGER NOT NULL,
  skill_type INTEGER NOT NULL,
  PRIMARY KEY (account_id, slot_key)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS quests (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  quest_id TEXT NOT NULL,
  progress INTEGER NOT NULL,
  status INTEGER NOT NULL,
  PRIMARY KEY (account_id, slot)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS chests (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  slot INTEGER NOT NULL,
  chest_id TEXT NOT NULL,
  ready_at INTEGER NOT NULL,
  PRIMARY KEY (account_id, slot)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS deals (
  account_id INTEGER NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
  slot TEXT NOT NULL,
  deal_id TEXT NOT NULL,
  product TEXT NOT NULL,
  cost INTEGER NOT NULL,
  currency INTEGER NOT NULL,
  quantity INTEGER NOT NULL,
  purchased INTEGER NOT NULL,
  PRIMARY KEY (account_id, slot)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS bans (
  identity TEXT PRIMARY KEY,
  banned_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS analytics (
  key TEXT PRIMARY KEY,
  count INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS season (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  counter INTEGER NOT NULL,
  ends_at INTEGER NOT NULL
);
)SQL";

// Shared by the select and the insert. With id at result index 0, every other column has the same
// number as its parameter: gold is ?7 when written and index 7 when read.
constexpr const char* ACCOUNT_COLUMNS =
    "id, udid, nickname, friend_token, hero_class, level, exp, gold, gems, unlocks, rating, games_completed, stats, "
    "is_payer, quest_points, quest_reward_points, quest_reward_chest, quests_refresh_at, double_gold_until, "
    "progressive_reward_at, progressive_reward_index, deals_refresh_at, chest_speedup_at, season_counter_player, "
    "created_at, last_login_at";

// Writes one character per flag in array order, so {true, false, false, true} becomes "1001".
// Reordering the array would change the meaning of rows already stored.
std::string UnlocksText(const std::array<bool, 4>& unlocks) {
    std::string text;
    for (bool unlocked : unlocks) text.push_back(unlocked ? '1' : '0');
    return text;
}

// Joins the counters with single spaces in PlayerStats order, for example "12 5 0 1 3 900 0 40".
// Position is the only label a value has, so moving an enum entry would assign stored numbers to
// another statistic.
std::string StatsText(const Account& account) {
    std::string text;
    for (int32_t value : account.Stats) {
        // The text is empty only before the first value, so no leading space is written; one would
        // give Split an extra part and fail the count check in ParseStats.
        if (!text.empty()) text.push_back(' ');
        text += std::to_string(value);
    }
    return text;
}

// Reverses StatsText and demands exactly one number per PlayerStats entry. Adding an entry to the
// enum makes rows saved with the old count throw here until their text is converted. The error
// names account.Id, so the caller has to fill that in first.
void ParseStats(const std::string& text, Account& account) {
    const std::vector<std::string_view> parts = wire::Split(text, ' ');
    if (parts.size() != account.Stats.size())
        throw StorageError("account " + std::to_string(account.Id) + ": bad stats");
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!wire::ParseInt(parts[i], account.Stats[i])) {
            throw StorageError("account " + std::to_string(account.Id) + ": bad stats");
        }
    }
}

// Narrows SQLite's 64-bit integers to the profile's 32-bit fields without a range check. Values
// written from those fields come back unchanged, but a larger one edited into the database wraps:
// 4294967301 becomes 5.
int32_t Int32(int64_t value) { return static_cast<int32_t>(value); }

}  // namespace

// Defined here so that the header needs only a forward declaration. Each statement exists once per
// store, so a method must be finished with one before anything else binds or steps it.
struct AccountStore::Statements {
    // The concatenated SQL strings are temporaries that last only until their initializer ends.
    // The insert passes NULL for id so that SQLite picks the number, then takes ?1 to ?25; the
    // update takes the same 25 in the same order and adds the id as ?26.
    explicit Statements(Database& db)
        : findAccount(db, (std::string("SELECT ") + ACCOUNT_COLUMNS + " FROM accounts WHERE udid = ?1").c_str()),
          insertAccount(db, (std::string("INSERT INTO accounts (") + ACCOUNT_COLUMNS +
                             ") VALUES (NULL, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, "
                             "?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25)")
                                .c_str()),
          updateAccount(db,
                        "UPDATE accounts SET udid = ?1, nickname = ?2, friend_token = ?3, hero_class = ?4, level = ?5, "
                        "exp = ?6, gold = ?7, gems = ?8, unlocks = ?9, rating = ?10, games_completed = ?11, "
                        "stats = ?12, is_payer = ?13, quest_points = ?14, quest_reward_points = ?15, "
                        "quest_reward_chest = ?16, quests_refresh_at = ?17, double_gold_until = ?18, "
                        "progressive_reward_at = ?19, progressive_reward_index = ?20, deals_refresh_at = ?21, "
                        "chest_speedup_at = ?22, season_counter_player = ?23, created_at = ?24, "
                        "last_login_at = ?25 WHERE id = ?26"),
          selectSkills(db, "SELECT skill_type, level, cards FROM skills WHERE account_id = ?1"),
          selectLoadout(db, "SELECT slot_key, skill_type FROM loadout WHERE account_id = ?1"),
          selectQuests(db, "SELECT slot, quest_id, progress, status FROM quests WHERE account_id = ?1"),
          selectChests(db, "SELECT slot, chest_id, ready_at FROM chests WHERE account_id = ?1 ORDER BY slot"),
          selectDeals(db,
                      "SELECT slot, deal_id, product, cost, currency, quantity, purchased FROM deals "
                      "WHERE account_id = ?1 ORDER BY slot"),
          deleteSkills(db, "DELETE FROM skills WHERE account_id = ?1"),
          deleteLoadout(db, "DELETE FROM loadout WHERE account_id = ?1"),
          deleteQuests(db, "DELETE FROM quests WHERE account_id = ?1"),
          deleteChests(db, "DELETE FROM chests WHERE account_id = ?1"),
          deleteDeals(db, "DELETE FROM deals WHERE account_id = ?1"),
          insertSkill(db, "INSERT INTO skills (account_id, skill_type, level, cards) VALUES (?1, ?2, ?3, ?4)"),
          insertLoadout(db, "INSERT INTO loadout (account_id, slot_key, skill_type) VALUES (?1, ?2, ?3)"),
          insertQuest(db,
                      "INSERT INTO quests (account_id, slot, quest_id, progress, status) VALUES (?1, ?2, ?3, ?4, ?5)"),
          insertChest(db, "INSERT INTO chests (account_id, slot, chest_id, ready_at) VALUES (?1, ?2, ?3, ?4)"),
          insertDeal(db,
                     "INSERT INTO deals (account_id, slot, deal_id, product, cost, currency, quantity, purchased) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          tokenTaken(db, "SELECT 1 FROM accounts WHERE friend_token = ?1"),
          isBanned(db, "SELECT 1 FROM bans WHERE identity = ?1"),
          ban(db, "INSERT OR IGNORE INTO bans (identity, banned_at) VALUES (?1, ?2)"),
          unban(db, "DELETE FROM bans WHERE identity = ?1"),
          listAccounts(db,
                       "SELECT a.id, a.udid, a.nickname, a.level, a.gold, a.gems, a.last_login_at, "
                       "b.identity IS NOT NULL FROM accounts a LEFT JOIN bans b ON b.identity = a.udid "
                       "ORDER BY a.id"),
          addAnalytics(db,
                       "INSERT INTO analytics (key, count) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET count = count + excluded.count"),
          selectAnalytics(db, "SELECT key, count FROM analytics ORDER BY key"),
          selectSeason(db, "SELECT counter, ends_at FROM season WHERE id = 1"),
          saveSeason(db,
                     "INSERT INTO season (id, counter, ends_at) VALUES (1, ?1, ?2) "
                     "ON CONFLICT (id) DO UPDATE SET counter = excluded.counter, ends_at = excluded.ends_at") {}

    // Members are built in the order declared here, whatever the order of the initializer list, so
    // keep the two in step when adding a statement.
    Statement findAccount, insertAccount, updateAccount;
    Statement selectSkills, selectLoadout, selectQuests, selectChests, selectDeals;
    Statement deleteSkills, deleteLoadout, deleteQuests, deleteChests, deleteDeals;
    Statement insertSkill, insertLoadout, insertQuest, insertChest, insertDeal;
    Statement tokenTaken, isBanned, ban, unban, listAccounts;
    Statement addAnalytics, selectAnalytics, selectSeason, saveSeason;
};

// The statements are created in the body and not in the initializer list because SQLite rejects a
// statement that names a missing table, and on a new database the tables appear only in
// CreateSchema.
AccountStore::AccountStore(const std::filesystem::path& dataDir) : m_kDb(dataDir / DATABASE_FILE) {
    CreateSchema();
    m_pSql = std::make_unique<Statements>(m_kDb);
}

// Has to be defined after Statements is complete, because unique_ptr needs the full type to delete
// it. Members are destroyed in reverse order of declaration, so the statements go before the
// database they were prepared on.
AccountStore::~AccountStore() = default;

// Reads the stored version, refuses a higher one before writing anything, then creates what is
// absent and stamps the version. A new database reports 0, so it passes the check.
void AccountStore::CreateSchema() {
    Statement version(m_kDb, "PRAGMA user_version");
    int64_t current = 0;
    {
        StatementScope scope(version);
        if (version.Step()) current = version.ColumnInt(0);
    }
    if (current > SCHEMA_VERSION) {
        throw StorageError("the account database was written by a newer server (schema " + std::to_string(current) +
                           ")");
    }
    // user_version is part of the database file and follows the transaction, so the tables and the
    // version number take effect together.
    Transaction tx(m_kDb);
    m_kDb.Execute(SCHEMA);
    m_kDb.Execute(("PRAGMA user_version = " + std::to_string(SCHEMA_VERSION)).c_str());
    tx.Commit();
}

// Returns nullopt when no account has this UDID. Otherwise it fills the profile from the accounts
// row and then uses the id found there to read the five child tables. Malformed stats text throws
// and does not yield a partial profile.
std::optional<Account> AccountStore::FindByIdentity(std::string_view strUDID) {
    Account a;
    {
        Statement& q = m_pSql->findAccount;
        StatementScope scope(q);
        q.Bind(1, strUDID);
        if (!q.Step()) return std::nullopt;
        // The counter follows ACCOUNT_COLUMNS, so these reads must stay in that order; swapping
        // two integer columns would raise no error and just exchange the values.
        int c = 0;
        a.Id = q.ColumnInt(c++);
        a.UDID = q.ColumnText(c++);
        a.Nickname = q.ColumnText(c++);
        a.FriendToken = q.ColumnText(c++);
        a.HeroClass = Int32(q.ColumnInt(c++));
        a.PlayerLevel = Int32(q.ColumnInt(c++));
        a.PlayerExp = Int32(q.ColumnInt(c++));
        a.SoftCurrency = Int32(q.ColumnInt(c++));
        a.HardCurrency = Int32(q.ColumnInt(c++));
        const std::string unlocks = q.ColumnText(c++);
        // A text shorter than the array leaves the remaining flags false: "10" unlocks only the
        // first. Any character other than '1' counts as locked.
        for (size_t i = 0; i < a.Unlocks.size(); ++i) a.Unlocks[i] = i < unlocks.size() && unlocks[i] == '1';
        a.PlayerRating = Int32(q.ColumnInt(c++));
        a.GamesCompleted = Int32(q.ColumnInt(c++));
        ParseStats(q.ColumnText(c++), a);
        a.IsPayer = q.ColumnInt(c++) != 0;
        a.QuestPoints = Int32(q.ColumnInt(c++));
        a.QuestsSpecialRewardRequiredPoints = Int32(q.ColumnInt(c++));
        a.QuestsSpecialRewardProductID = q.ColumnText(c++);
        a.QuestsRefreshAt = q.ColumnInt(c++);
        a.DoubleGoldUntil = q.ColumnInt(c++);
        a.ProgressiveRewardAt = q.ColumnInt(c++);
        a.ProgressiveRewardCurrentIndex = Int32(q.ColumnInt(c++));
        a.DealsRefreshAt = q.ColumnInt(c++);
        a.TimedChestSpeedupAt = q.ColumnInt(c++);
        a.SeasonCounterPlayer = Int32(q.ColumnInt(c++));
        a.CreatedAt = q.ColumnInt(c++);
        a.LastLoginAt = q.ColumnInt(c++);
    }
    {
        Statement& q = m_pSql->selectSkills;
        StatementScope scope(q);
        q.Bind(1, a.Id);
        while (q.Step()) {
            a.Skills[Int32(q.ColumnInt(0))] = SkillProgress{Int32(q.ColumnInt(1)), Int32(q.ColumnInt(2))};
        }
    }
    {
        Statement& q = m_pSql->selectLoadout;
        StatementScope scope(q);
        q.Bind(1, a.Id);
        while (q.Step()) a.Loadout[Int32(q.ColumnInt(0))] = Int32(q.ColumnInt(1));
    }
    {
        Statement& q = m_pSql->selectQuests;
        StatementScope scope(q);
        q.Bind(1, a.Id);
        while (q.Step()) {
            const int64_t slot = q.ColumnInt(0);
            // Guards the fixed array of three: a row with slot 3 or -1 is ignored. Because saving
            // deletes and rewrites the quest rows, such a row disappears at the next save.
            if (slot < 0 || slot >= static_cast<int64_t>(a.Quests.size())) continue;
            a.Quests[static_cast<size_t>(slot)] =
                QuestSlot{q.ColumnText(1), Int32(q.ColumnInt(2)), Int32(q.ColumnInt(3))};
        }
    }
    {
        // The query sorts by slot, so the vector comes back in slot order even if it was in
        // another order when saved.
        Statement& q = m_pSql->selectChests;
        StatementScope scope(q);
        q.Bind(1, a.Id);
        while (q.Step()) a.Chests.push_back(ChestSlot{Int32(q.ColumnInt(0)), q.ColumnText(1), q.ColumnInt(2)});
    }
    {
        Statement& q = m_pSql->selectDeals;
        StatementScope scope(q);
        q.Bind(1, a.Id);
        // Deal slots are text and sort as text, so a slot "10" would come before "2".
        while (q.Step()) {
            a.Deals.push_back(DealOffer{q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), Int32(q.ColumnInt(3)),
                                        Int32(q.ColumnInt(4)), Int32(q.ColumnInt(5)), q.ColumnInt(6) != 0});
        }
    }
    return a;
}

namespace {

// Binds the profile columns in the order shared by the insert (from ?1) and the update (?1 to ?25).
void BindProfile(Statement& s, const Account& a) {
    // The 25 calls below must match the parameter numbers in both statements. The id is left out
    // because the insert lets SQLite assign it and the update binds it separately.
    int i = 1;
    s.Bind(i++, a.UDID);
    s.Bind(i++, a.Nickname);
    s.Bind(i++, a.FriendToken);
    s.Bind(i++, a.HeroClass);
    s.Bind(i++, a.PlayerLevel);
    s.Bind(i++, a.PlayerExp);
    s.Bind(i++, a.SoftCurrency);
    s.Bind(i++, a.HardCurrency);
    s.Bind(i++, UnlocksText(a.Unlocks));
    s.Bind(i++, a.PlayerRating);
    s.Bind(i++, a.GamesCompleted);
    s.Bind(i++, StatsText(a));
    s.Bind(i++, a.IsPayer ? 1 : 0);
    s.Bind(i++, a.QuestPoints);
    s.Bind(i++, a.QuestsSpecialRewardRequiredPoints);
    s.Bind(i++, a.QuestsSpecialRewardProductID);
    s.Bind(i++, a.QuestsRefreshAt);
    s.Bind(i++, a.DoubleGoldUntil);
    s.Bind(i++, a.ProgressiveRewardAt);
    s.Bind(i++, a.ProgressiveRewardCurrentIndex);
    s.Bind(i++, a.DealsRefreshAt);
    s.Bind(i++, a.TimedChestSpeedupAt);
    s.Bind(i++, a.SeasonCounterPlayer);
    s.Bind(i++, a.CreatedAt);
    s.Bind(i++, a.LastLoginAt);
}

}  // namespace

// Writes the accounts row first, because the child rows need the id that it generates. The UNIQUE
// columns make SQLite reject a UDID or friend token that is already stored.
void AccountStore::Insert(Account& account) {
    Transaction tx(m_kDb);
    {
        Statement& s = m_pSql->insertAccount;
        StatementScope scope(s);
        BindProfile(s, account);
        s.Run();
    }
    // WriteProfile uses this id as the key of the child rows, so it must be set before that call.
    account.Id = m_kDb.LastInsertId();
    WriteProfile(account);
    tx.Commit();
}

// Treats the account as a span of one, so single and batch saves share the same path.
void AccountStore::Save(const Account& account) { SaveAll(std::span<const Account>(&account, 1)); }

// Finds each row by Id, so the accounts must have been loaded or inserted before. The one commit
// comes after the loop, which keeps a change touching several players from being stored for only
// some of them.
void AccountStore::SaveAll(std::span<const Account> kAccounts) {
    Transaction tx(m_kDb);
    for (const Account& account : kAccounts) {
        {
            Statement& s = m_pSql->updateAccount;
            StatementScope scope(s);
            BindProfile(s, account);
            // Follows the 25 profile parameters and fills the WHERE clause; a new profile column
            // moves this number as well.
            s.Bind(26, account.Id);
            s.Run();
        }
        WriteProfile(account);
    }
    tx.Commit();
}

// Replaces the child rows by deleting them all and inserting the current ones, so entries removed
// in memory vanish from the database too: with skills 5, 7 and 9 stored and only 5 and 7 in the
// map, 9 is gone afterwards. It opens no transaction itself, so the caller must hold one, or an
// interruption after the deletes would lose the rows.
void AccountStore::WriteProfile(const Account& a) {
    for (Statement* del : {&m_pSql->deleteSkills, &m_pSql->deleteLoadout, &m_pSql->deleteQuests, &m_pSql->deleteChests,
                           &m_pSql->deleteDeals}) {
        StatementScope scope(*del);
        del->Bind(1, a.Id).Run();
    }
    for (const auto& [type, progress] : a.Skills) {
        StatementScope scope(m_pSql->insertSkill);
        m_pSql->insertSkill.Bind(1, a.Id).Bind(2, type).Bind(3, progress.Level).Bind(4, progress.Cards).Run();
    }
    for (const auto& [slotKey, type] : a.Loadout) {
        StatementScope scope(m_pSql->insertLoadout);
        m_pSql->insertLoadout.Bind(1, a.Id).Bind(2, slotKey).Bind(3, type).Run();
    }
    for (size_t slot = 0; slot < a.Quests.size(); ++slot) {
        const QuestSlot& quest = a.Quests[slot];
        // An empty QuestID marks an unused slot, which gets no row and loads as a default
        // QuestSlot. The other slots keep their index, so quests in slots 0 and 2 return to 0 and
        // 2.
        if (quest.QuestID.empty()) continue;
        StatementScope scope(m_pSql->insertQuest);
        m_pSql->insertQuest.Bind(1, a.Id)
            .Bind(2, static_cast<int64_t>(slot))
            .Bind(3, quest.QuestID)
            .Bind(4, quest.Progress)
            .Bind(5, quest.Status)
            .Run();
    }
    // The table key is account and slot, so two chests with the same SlotIndex violate it; the
    // same holds for two deals with equal Slot text.
    for (const ChestSlot& chest : a.Chests) {
        StatementScope scope(m_pSql->insertChest);
        m_pSql->insertChest.Bind(1, a.Id).Bind(2, chest.SlotIndex).Bind(3, chest.ChestID).Bind(4, chest.ReadyAt).Run();
    }
    for (const DealOffer& deal : a.Deals) {
        StatementScope scope(m_pSql->insertDeal);
        m_pSql->insertDeal.Bind(1, a.Id)
            .Bind(2, deal.Slot)
            .Bind(3, deal.ID)
            .Bind(4, deal.ProductName)
            .Bind(5, deal.Cost)
            .Bind(6, deal.Currency)
            .Bind(7, deal.Quantity)
            .Bind(8, deal.Purchased ? 1 : 0)
            .Run();
    }
}

// Tests for a row without reading any column. The comparison is exact, including case, as is
// SQLite's default for text. The UNIQUE constraint still applies when the token is stored.
bool AccountStore::IsFriendTokenTaken(std::string_view strToken) {
    Statement& q = m_pSql->tokenTaken;
    StatementScope scope(q);
    q.Bind(1, strToken);
    return q.Step();
}

// Looks only in the bans table, which has no link to accounts, so an identity without an account
// can be banned as well.
bool AccountStore::IsBanned(std::string_view strIdentity) {
    Statement& q = m_pSql->isBanned;
    StatementScope scope(q);
    q.Bind(1, strIdentity);
    return q.Step();
}

// INSERT OR IGNORE skips an identity already present, so a repeated ban keeps the first banned_at
// and returns false.
bool AccountStore::Ban(std::string_view strIdentity, int64_t iNow) {
    Transaction tx(m_kDb);
    {
        StatementScope scope(m_pSql->ban);
        m_pSql->ban.Bind(1, strIdentity).Bind(2, iNow).Run();
    }
    // The change count belongs to the latest write, so it is read before another statement can
    // replace it.
    const bool added = m_kDb.Changes() > 0;
    tx.Commit();
    return added;
}

bool AccountStore::Unban(std::string_view strIdentity) {
    Transaction tx(m_kDb);
    {
        StatementScope scope(m_pSql->unban);
        m_pSql->unban.Bind(1, strIdentity).Run();
    }
    // The delete matches one row or none, since identity is the primary key; none means there was
    // no ban to lift.
    const bool removed = m_kDb.Changes() > 0;
    tx.Commit();
    return removed;
}

// Loads every account in id order without its child rows. The left join keeps accounts that have
// no ban, with the last column 0 for them and 1 for banned ones. A ban on an identity without an
// account does not show up here.
std::vector<AccountSummary> AccountStore::ListAccounts() {
    std::vector<AccountSummary> rows;
    Statement& q = m_pSql->listAccounts;
    StatementScope scope(q);
    while (q.Step()) {
        rows.push_back(AccountSummary{q.ColumnInt(0), q.ColumnText(1), q.ColumnText(2), Int32(q.ColumnInt(3)),
                                      Int32(q.ColumnInt(4)), Int32(q.ColumnInt(5)), q.ColumnInt(6),
                                      q.ColumnInt(7) != 0});
    }
    return rows;
}

// Adds to the stored totals and does not replace them: a key stored as 5 and passed with 3 ends at
// 8, and a new key starts at the passed count. Passing the same batch twice therefore counts it
// twice.
void AccountStore::AddAnalytics(const std::map<std::string, int64_t>& kCounts) {
    // Avoids opening a transaction that would write nothing.
    if (kCounts.empty()) return;
    Transaction tx(m_kDb);
    for (const auto& [key, count] : kCounts) {
        StatementScope scope(m_pSql->addAnalytics);
        m_pSql->addAnalytics.Bind(1, key).Bind(2, count).Run();
    }
    tx.Commit();
}

std::map<std::string, int64_t> AccountStore::Analytics() {
    std::map<std::string, int64_t> counts;
    Statement& q = m_pSql->selectAnalytics;
    StatementScope scope(q);
    while (q.Step()) counts[q.ColumnText(0)] = q.ColumnInt(1);
    return counts;
}

// Returns nullopt until a season has been saved, which lets the caller tell a new database from a
// season whose counter is 0.
std::optional<SeasonState> AccountStore::LoadSeason() {
    Statement& q = m_pSql->selectSeason;
    StatementScope scope(q);
    if (!q.Step()) return std::nullopt;
    return SeasonState{Int32(q.ColumnInt(0)), q.ColumnInt(1)};
}

// The row's id is fixed at 1, so the first call inserts it and later calls overwrite both values;
// no earlier season is kept.
void AccountStore::SaveSeason(const SeasonState& season) {
    Transaction tx(m_kDb);
    {
        StatementScope scope(m_pSql->saveSeason);
        m_pSql->saveSeason.Bind(1, season.Counter).Bind(2, season.EndsAt).Run();
    }
    tx.Commit();
}

}  // namespace vornith::server
