/*
 * Opens one SQLite connection, sets it up for its role and runs SQL through a cache of prepared
 * statements. Query fetches the statement from Prepared, binds the values, steps it to the end and
 * copies the rows out, so no result points into SQLite's memory once the call returns. QueryInt,
 * QueryText, Setting and SetSetting are built on Query, while Rollback goes to SQLite directly.
 * Nothing here begins a transaction: without one from the caller, each write commits by itself.
 */
#include "apps/backend/Database.h"

namespace Backend {

namespace {

// Run whole each time a writer opens the file. IF NOT EXISTS makes that repeatable but also leaves
// an existing table as it is: a column added to this text does not reach a database made earlier.
// WAL mode is stored in the file and lets readers go on while the writer commits. The synchronous
// setting belongs to the connection; at NORMAL under WAL a commit does not wait for the disk, so a
// power cut may lose the latest commits without corrupting the file. AUTOINCREMENT keeps a deleted
// user's uid from being given out again.
constexpr const char* kSchema = R"(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
CREATE TABLE IF NOT EXISTS users (
    uid INTEGER PRIMARY KEY AUTOINCREMENT,
    platform_id TEXT UNIQUE,
    ad_id TEXT NOT NULL DEFAULT '',
    banned INTEGER NOT NULL DEFAULT 0,
    season_index INTEGER NOT NULL DEFAULT 0,
    override_required INTEGER NOT NULL DEFAULT 0,
    deletion_state INTEGER NOT NULL DEFAULT 0,
    deletion_requested_at INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS sessions (
    session_key TEXT PRIMARY KEY,
    uid INTEGER NOT NULL,
    created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_age ON sessions (created_at);
CREATE TABLE IF NOT EXISTS saves (
    uid INTEGER NOT NULL,
    category TEXT NOT NULL,
    data TEXT NOT NULL,
    saved_at INTEGER NOT NULL,
    PRIMARY KEY (uid, category));
CREATE TABLE IF NOT EXISTS links (
    game_service_id TEXT PRIMARY KEY,
    uid INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS credits (
    uid INTEGER NOT NULL,
    credit_id TEXT NOT NULL,
    entry TEXT NOT NULL,
    claimed INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (uid, credit_id));
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS events (
    event_id TEXT PRIMARY KEY,
    start_at INTEGER NOT NULL,
    end_at INTEGER NOT NULL,
    teaser_message TEXT NOT NULL DEFAULT '',
    teaser_season INTEGER NOT NULL DEFAULT 0,
    teaser_start_at INTEGER NOT NULL DEFAULT 0,
    teaser_end_at INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS events_by_start ON events (start_at);
CREATE TABLE IF NOT EXISTS event_milestones (
    event_id TEXT NOT NULL,
    position INTEGER NOT NULL,
    threshold TEXT NOT NULL,
    featured INTEGER NOT NULL DEFAULT 0,
    plotpoint_id TEXT,
    reward TEXT NOT NULL,
    fallback TEXT,
    PRIMARY KEY (event_id, position));
CREATE TABLE IF NOT EXISTS event_reward_tiers (
    event_id TEXT NOT NULL,
    position INTEGER NOT NULL,
    threshold INTEGER NOT NULL,
    featured INTEGER NOT NULL DEFAULT 0,
    rewards TEXT NOT NULL,
    PRIMARY KEY (event_id, position));
-- The event leaderboards: each event's buckets with the size they opened with,
-- each player's place in one bucket of the event and the figures of their last
-- post, and the bucket size the admin set for an event.
CREATE TABLE IF NOT EXISTS leaderboard_buckets (
    event_id TEXT NOT NULL,
    bucket_id INTEGER NOT NULL,
    max_size INTEGER NOT NULL,
    PRIMARY KEY (event_id, bucket_id));
CREATE TABLE IF NOT EXISTS leaderboard_members (
    event_id TEXT NOT NULL,
    uid INTEGER NOT NULL,
    bucket_id INTEGER NOT NULL,
    joined_at INTEGER NOT NULL,
    posted INTEGER NOT NULL DEFAULT 0,
    cash_per_second TEXT NOT NULL DEFAULT '0',
    lifetime_cash TEXT NOT NULL DEFAULT '0',
    updated_ticks INTEGER NOT NULL DEFAULT 0,
    ad_bonus_end_ticks INTEGER NOT NULL DEFAULT 0,
    ad_bonus_value INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (event_id, uid));
CREATE INDEX IF NOT EXISTS leaderboard_members_by_bucket ON leaderboard_members (event_id, bucket_id);
-- The social network's stand-in: the app-scoped social id and name an account
-- signed in with, and the ids of its friends there (whose game data the
-- friends' boards may read).
CREATE TABLE IF NOT EXISTS social_accounts (
    uid INTEGER PRIMARY KEY,
    app_id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_friends (
    uid INTEGER NOT NULL,
    friend_app_id TEXT NOT NULL,
    PRIMARY KEY (uid, friend_app_id));
-- The secrets the stand-in's accounts sign in with (apps/backend/Social.h): salted hashes.
CREATE TABLE IF NOT EXISTS social_secrets (
    app_id TEXT PRIMARY KEY,
    salt TEXT NOT NULL,
    hash TEXT NOT NULL);
-- The game-services accounts of our own (apps/backend/Accounts.h): a name and
-- the salted hash of its secret, and the player id a sign-in answers.
CREATE TABLE IF NOT EXISTS game_accounts (
    player_id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    salt TEXT NOT NULL,
    hash TEXT NOT NULL,
    created_at INTEGER NOT NULL);
-- The version of each player's cloud save and the token of the save that made it.
CREATE TABLE IF NOT EXISTS save_versions (
    uid INTEGER PRIMARY KEY,
    version INTEGER NOT NULL,
    last_token TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS leaderboard_bucket_sizes (
    event_id TEXT PRIMARY KEY,
    size INTEGER NOT NULL);
-- Each store order once, with the account it was granted to and the reply it got.
CREATE TABLE IF NOT EXISTS store_transactions (
    order_id TEXT PRIMARY KEY,
    uid INTEGER NOT NULL,
    product_id TEXT NOT NULL,
    purchase_time INTEGER NOT NULL,
    refunded INTEGER NOT NULL DEFAULT 0,
    recorded_at INTEGER NOT NULL,
    reply TEXT NOT NULL);
-- Subscriptions whose receipts were verified: they grant nothing here, so one
-- order may be verified by any account while it is active; kept to be refunded.
CREATE TABLE IF NOT EXISTS store_subscriptions (
    order_id TEXT PRIMARY KEY,
    product_id TEXT NOT NULL,
    first_uid INTEGER NOT NULL,
    last_uid INTEGER NOT NULL,
    expiry_time INTEGER NOT NULL,
    verifications INTEGER NOT NULL DEFAULT 1,
    refunded INTEGER NOT NULL DEFAULT 0,
    recorded_at INTEGER NOT NULL);
-- The paid repeater's reward each cycle, one row per repeater level.
CREATE TABLE IF NOT EXISTS repeater_configurations (
    level INTEGER PRIMARY KEY,
    cooldown_seconds INTEGER NOT NULL,
    hard_currency INTEGER NOT NULL);
-- Products sold as promo packs without an offer in the promos table below, and
-- what a verified purchase of one grants; a product of the promos table answers from there.
-- The offer wall: each offer a player completed, credited once per offer id
-- (a provider's repeated call changes nothing), its premium-currency amount,
-- when it was credited, and whether the game has told the server it paid it.
CREATE TABLE IF NOT EXISTS offerwall_completions (
    uid INTEGER NOT NULL,
    offer_id TEXT NOT NULL,
    amount INTEGER NOT NULL,
    completed_at INTEGER NOT NULL,
    consumed INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (uid, offer_id));
-- The news the game shows: each item the object the game reads, by its id.
CREATE TABLE IF NOT EXISTS news (
    news_id INTEGER PRIMARY KEY,
    item TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS store_promos (
    product_id TEXT PRIMARY KEY,
    game_type TEXT NOT NULL,
    contents TEXT NOT NULL);
-- The promotions: the promo object the game reads, with what the server looks
-- it up by. kind "global" (list "main" or "event") or "season" (list
-- "season:<index>" or "event:<id>"); sku "" unless it is sold through the app
-- store; start_at and end_at the window of a global promo (0 for a season
-- promo); a removed promo stays so that a purchase of it still verifies.
CREATE TABLE IF NOT EXISTS promos (
    promo_unique_id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL,
    list TEXT NOT NULL,
    product_id TEXT NOT NULL,
    sku TEXT NOT NULL,
    game_type TEXT NOT NULL,
    start_at INTEGER NOT NULL,
    end_at INTEGER NOT NULL,
    position INTEGER NOT NULL,
    removed INTEGER NOT NULL DEFAULT 0,
    document TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS promos_by_list ON promos (list, removed, position);
CREATE INDEX IF NOT EXISTS promos_by_sku ON promos (sku);
-- The season passes: the settings document the game reads, with its id, the
-- store product of its premium and its dates (Unix milliseconds) to find it by;
-- position orders the passes set over one another.
CREATE TABLE IF NOT EXISTS season_passes (
    challenge_id TEXT PRIMARY KEY,
    product_id TEXT NOT NULL,
    start_ms INTEGER NOT NULL,
    end_ms INTEGER NOT NULL,
    position INTEGER NOT NULL,
    document TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS season_passes_by_date ON season_passes (start_ms, end_ms);
-- The web shop's catalogue: paid items ("virtual_item") and packages
-- ("virtual_currency_package", the free rewards among them), with their price
-- in whole cents of their currency, contents and attributes as JSON texts.
CREATE TABLE IF NOT EXISTS webshop_items (
    sku TEXT PRIMARY KEY,
    item_id INTEGER NOT NULL UNIQUE,
    kind TEXT NOT NULL,
    name TEXT NOT NULL,
    price_cents INTEGER NOT NULL,
    currency TEXT NOT NULL,
    is_free INTEGER NOT NULL DEFAULT 0,
    contents TEXT NOT NULL,
    attributes TEXT NOT NULL,
    image_url TEXT NOT NULL,
    limit_per_user INTEGER NOT NULL DEFAULT 0);
-- The price parity table: per offer source, an app-store product id and the
-- web-shop item that sells the same offer, its web price and the web bonus.
CREATE TABLE IF NOT EXISTS webshop_offers (
    offer_source TEXT NOT NULL,
    product_id TEXT NOT NULL,
    sku TEXT NOT NULL,
    price_cents INTEGER NOT NULL,
    bonus_percent INTEGER NOT NULL,
    bonus_amount INTEGER NOT NULL,
    PRIMARY KEY (offer_source, product_id));
-- Web-shop orders, made by a payment token: the item, the price and currency
-- as the catalogue stated them then, the state (new, paid, cancelled,
-- consumed), and the account and reply of its one grant by verification.
CREATE TABLE IF NOT EXISTS webshop_orders (
    order_id INTEGER PRIMARY KEY AUTOINCREMENT,
    token TEXT NOT NULL UNIQUE,
    uid INTEGER NOT NULL,
    sku TEXT NOT NULL,
    price_cents INTEGER NOT NULL,
    currency TEXT NOT NULL,
    status TEXT NOT NULL,
    return_url TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    changed_at INTEGER NOT NULL,
    granted_uid INTEGER,
    granted_reply TEXT);
-- Free rewards claimed on the web shop's page, one row per claim.
CREATE TABLE IF NOT EXISTS webshop_claims (
    uid INTEGER NOT NULL,
    sku TEXT NOT NULL,
    claimed_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS webshop_claims_by_player ON webshop_claims (uid, sku);
-- The push token each account registered, and the messages waiting for the account's next session reply.
CREATE TABLE IF NOT EXISTS push_tokens (
    uid INTEGER PRIMARY KEY,
    token TEXT NOT NULL,
    updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS push_messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    uid INTEGER NOT NULL,
    data TEXT NOT NULL,
    created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS push_messages_by_player ON push_messages (uid, id);
)";

}  // namespace

// Leaves either a usable connection or an exception. A destructor does not run for an object whose
// constructor threw, so each failing path below closes the handle itself.
Database::Database(const std::string& path, Role role, std::int64_t maxPages) {
    // NOMUTEX drops SQLite's own locking of the connection, hence one thread at a time. The roles
    // all open with the same flags; a reader is held to reading by query_only further down.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when the open fails. It carries the message, which
        // has to be copied before the close.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open the database " + path + ": " + message);
    }
    // A statement that meets another connection's lock retries for up to about two seconds before
    // it fails with SQLITE_BUSY. Set ahead of the setup, which may have to wait for a lock too.
    sqlite3_busy_timeout(db_, 2000);
    // The writer never checkpoints at a commit: a checkpoint syncs the disk, and
    // every write would wait for it. The checkpointer does it beside the writes.
    std::string setup = role == Role::Writer         ? std::string(kSchema) + "PRAGMA wal_autocheckpoint = 0;"
                        : role == Role::Checkpointer ? ""
                                                     : "PRAGMA query_only = 1;";
    // The limit holds for this connection and is not written to the file, so it has to be given at
    // each open. A write that needs more pages fails with SQLITE_FULL, which DatabaseError::Full
    // reports when Query throws it. SQLite does not set the limit below the file's present size.
    if (maxPages > 0)
        setup += "PRAGMA max_page_count = " + std::to_string(maxPages) + ";";
    char* error = nullptr;
    // Runs the setup's statements one by one and stops at the first failure. Without a page limit
    // the checkpointer's setup is empty, which succeeds and does nothing.
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot make the tables: " + message);
    }
}

Database::~Database() {
    // Statements go first: sqlite3_close refuses, and leaves the connection open, while one of
    // them is not finalized.
    for (const auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

// Looks the statement up by its exact text, so even one more space makes a second entry. Entries
// stay until the destructor, one more reason to write ? for values: text with values spelled into
// it would add an entry per value. The map owns the statement, so callers must not finalize it.
sqlite3_stmt* Database::Prepared(const std::string& sql) {
    if (const auto it = statements_.find(sql); it != statements_.end())
        return it->second;
    sqlite3_stmt* statement = nullptr;
    // The null tail pointer means that only the first statement of the text is compiled; a second
    // one after a semicolon would be ignored without an error. PERSISTENT tells SQLite that the
    // statement will be kept for long.
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK)
        throw DatabaseError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_),
                            sqlite3_errcode(db_));
    statements_.emplace(sql, statement);
    return statement;
}

// Returns the rows all at once, so the statement is free again when the call ends and the same SQL
// can be run while the caller goes through them. A large result is held in memory whole.
std::vector<SqlRow> Database::Query(const std::string& sql, const std::vector<SqlValue>& parameters) {
    sqlite3_stmt* statement = Prepared(sql);
    // Kept for the next use: reset (which ends its reading) and unbound however this ends.
    struct Reset {
        sqlite3_stmt* s;
        // A reset keeps the bindings, so without the clearing a call with fewer values would reuse
        // those of the call before. Without the reset, a statement left by an exception could hold
        // its read open and keep a checkpoint from finishing. The exception has already taken its
        // message when this runs.
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{statement};
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // SQLite counts parameters from 1. One value too many fails with SQLITE_RANGE; a ? left
        // without a value reads as NULL.
        const int index = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&parameters[i])) {
            rc = sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&parameters[i])) {
            // TRANSIENT has SQLite take its own copy, and the explicit length keeps zero bytes
            // inside the text.
            rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                   SQLITE_TRANSIENT);
        } else {
            rc = sqlite3_bind_null(statement, index);
        }
        if (rc != SQLITE_OK)
            throw DatabaseError(std::string("cannot bind a value: ") + sqlite3_errmsg(db_), rc);
    }
    std::vector<SqlRow> rows;
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        // Locks that outlast the timeout, broken constraints and a full disk end here; the rows
        // read so far are dropped and the code travels with the exception.
        if (rc != SQLITE_ROW)
            throw DatabaseError(std::string("a statement failed: ") + sqlite3_errmsg(db_), rc);
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // Asked before the value is read, since reading a column as text may convert it and
            // the type is then no longer reliable.
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
                    break;
                // Text lands here, and so do REAL and BLOB values, as SqlValue has no type for
                // them: a REAL 1.5 arrives as the string "1.5".
                default: {
                    // The pointer lasts only until the next step, hence the copy. The text is
                    // asked for before its length, because a conversion settles how many bytes
                    // there are.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(statement, c)));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// No row, a NULL and a value of another type all give nullopt; nothing is converted, so the text
// "5" is not the number 5. The whole result is read even though one value is used.
std::optional<std::int64_t> Database::QueryInt(const std::string& sql,
                                               const std::vector<SqlValue>& parameters) {
    const auto rows = Query(sql, parameters);
    if (rows.empty() || rows[0].empty())
        return std::nullopt;
    if (const auto* number = std::get_if<std::int64_t>(&rows[0][0]))
        return *number;
    return std::nullopt;
}

// An empty string is still a value here: Create's check for a taken name goes by presence, not
// content.
std::optional<std::string> Database::QueryText(const std::string& sql,
                                               const std::vector<SqlValue>& parameters) {
    const auto rows = Query(sql, parameters);
    if (rows.empty() || rows[0].empty())
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&rows[0][0]))
        return *text;
    return std::nullopt;
}

// Autocommit is 0 only inside a transaction, and a ROLLBACK outside one is an error. sqlite3_exec
// is called directly because Execute can throw, which in a noexcept function would end the
// program.
void Database::Rollback() noexcept {
    if (sqlite3_get_autocommit(db_) == 0)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// A key without a row gives nullopt, while one set to "" gives an empty string, so callers can
// tell the two apart.
std::optional<std::string> Database::Setting(const std::string& key) {
    return QueryText("SELECT value FROM settings WHERE key = ?", {key});
}

// Inserts or overwrites in one statement, as key is the table's primary key; excluded is the row
// the INSERT brought. On a reader's connection query_only makes this throw DatabaseError.
void Database::SetSetting(const std::string& key, const std::string& value) {
    Execute(
        "INSERT INTO settings (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value",
        {key, value});
}

}  // namespace Backend
