// The file driver against the same SQL run directly through SQLCipher, on 100,000 records shaped like
// the Password table: add, keyed read, full scan in company order, contains-filter on company, and
// the first read of a second connection with and without the reused key. Prints driver/raw ratios.

#include "platform/filedriver/datafile.h"
#include "platform/filedriver/datatable.h"
#include "platform/filedriver/derivedkeys.h"
#include "platform/filedriver/tableview.h"
#include "platform/filedriver/textkey.h"
#include "tests/filedriver/passwordschema.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sqlcipher/sqlite3.h>
#include <string>

namespace {

// Records per shared file; BM_Add_* run exactly this many iterations.
constexpr int RecordCount = 100000;
// Adds per transaction: begin at i % 1000 == 0, commit at i % 1000 == 999, so 100,000 records make
// 100 commits.
constexpr int FrameSize = 1000;
const QString Password = QStringLiteral("zefo");

const TableSchema& schema()
{
    // Built on first call and then shared by every benchmark and by both TableSql layouts.
    static const TableSchema table = passwordTable();
    return table;
}

// The values of record i, the same for the driver and the raw statements.
struct Values
{
    QString company, product, version, username, passwordReg, contact, notes;
    qint64 date = 0, noPrint = 0;
};

// Deterministic per i, so driver and raw benchmarks write identical data. For i = 9: "Globex
// Globex Corp 9", "Product 9", version "0.9", "user9", "PW-71271-9"; every fifth username is empty
// and every seventh record has noPrint 1.
Values valuesOf(int i)
{
    static const char* const words[] = {"Acme", "Globex", "Initech", "Umbrella", "Hooli", "Stark", "Wayne", "Tyrell"};
    Values v;
    v.company = QStringLiteral("%1 %2 Corp %3").arg(words[i % 8]).arg(words[(i / 8) % 8]).arg(i % 997);
    v.product = QStringLiteral("Product %1").arg(i % 1013);
    v.version = QStringLiteral("%1.%2").arg(i % 9).arg(i % 17);
    v.username = i % 5 == 0 ? QString() : QStringLiteral("user%1").arg(i % 211);
    v.passwordReg = QStringLiteral("PW-%1-%2").arg(i * 7919 % 100003).arg(i % 13);
    v.contact = QStringLiteral("support%1@example.com").arg(i % 89);
    v.notes = QString(120 + i % 200, QChar(u'a' + i % 26));
    v.date = 75000 + i % 3650;
    v.noPrint = i % 7 == 0 ? 1 : 0;
    return v;
}

// Field index 3 is left unset for the statement to number; the indices match bindRaw's parameters
// shifted by one (field i is parameter i+1).
void fillRecord(Record& record, const Values& v)
{
    record.clear();
    record.setValue(0, v.company);
    record.setValue(1, v.product);
    record.setValue(2, v.date);
    record.setValue(4, v.version);
    record.setValue(5, v.username);
    record.setValue(6, v.passwordReg);
    record.setValue(7, v.noPrint);
    record.setValue(8, v.contact);
    record.setValue(9, v.notes);
}

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because utf8 is destroyed when this
    // returns.
    sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// Binds the raw INSERT as TableSql lays it out: fields 1-10 (RECORDID numbered by the statement),
// then the sort key columns of COMPANY, PRODUCT, USERNAME and PASSWORDREG.
void bindRaw(sqlite3_stmt* statement, const Values& v)
{
    bindText(statement, 1, v.company);
    bindText(statement, 2, v.product);
    sqlite3_bind_int64(statement, 3, v.date);
    bindText(statement, 5, v.version);
    bindText(statement, 6, v.username);
    bindText(statement, 7, v.passwordReg);
    sqlite3_bind_int64(statement, 8, v.noPrint);
    bindText(statement, 9, v.contact);
    bindText(statement, 10, v.notes);
    const TableSql sql(schema());
    // Parameters 1-10 are the fields; the four sort keys follow from 11, and a null key value is
    // bound as SQL NULL rather than as text.
    int column = 11;
    for (const QString* text : {&v.company, &v.product, &v.username, &v.passwordReg}) {
        const QVariant key = sql.keyColumnValue(*text);
        if (key.isNull()) {
            sqlite3_bind_null(statement, column++);
        } else {
            bindText(statement, column++, key.toString());
        }
    }
}

// What an application does with a row read through raw statements: take every field.
struct RawRow
{
    qint64 position = 0;
    QString texts[7];
    qint64 numbers[3] = {};
};

void takeRawRow(sqlite3_stmt* statement, RawRow& row)
{
    // The column numbers must follow the order TableSql::selectColumns gives; column 0 is kept as
    // the row's position.
    static const int textColumns[] = {2, 3, 6, 7, 8, 10, 11};
    static const int numberColumns[] = {4, 5, 9};
    row.position = sqlite3_column_int64(statement, 0);
    for (int i = 0; i < 7; ++i) {
        const int column = textColumns[i];
        // sqlite3_column_text is called before sqlite3_column_bytes so the byte count is that of
        // the UTF-8 text just fetched.
        row.texts[i] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                         sqlite3_column_bytes(statement, column));
    }
    for (int i = 0; i < 3; ++i) {
        row.numbers[i] = sqlite3_column_int64(statement, numberColumns[i]);
    }
}

sqlite3_stmt* prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* statement = nullptr;
    // Any SQL that fails to prepare ends the process, so no benchmark ever steps a null statement.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
    return statement;
}

QString selectSql(const QString& rest)
{
    return QStringLiteral("SELECT %1 FROM \"Password\" %2").arg(TableSql(schema()).selectColumns(), rest);
}

// The shared file of 100,000 records, built once through the driver.
class SharedFile
{
public:
    // The file is built on first use, in about 100 transactions; benchmarks that must not time
    // this call instance() before their loop.
    static SharedFile& instance()
    {
        static SharedFile file;
        return file;
    }
    QString path() const { return m_dir.filePath("passwrd.tps"); }

private:
    // m_dir is a member and is constructed before this body runs, so path() is usable here.
    SharedFile()
    {
        DataFile file;
        if (!file.open(path(), Password, {schema()})) {
            std::abort();
        }
        DataTable table(file, schema());
        for (int i = 0; i < RecordCount; ++i) {
            if (i % FrameSize == 0) {
                file.beginTransaction();
            }
            fillRecord(table.buffer(), valuesOf(i));
            table.AddRecord();
            if (i % FrameSize == FrameSize - 1) {
                file.commit();
            }
        }
    }
    // The temporary directory, and the file in it, are removed when the singleton is destroyed at
    // process exit.
    QTemporaryDir m_dir;
};

// Each caller gets its own connection to the shared file, kept alive by holder for the benchmark's
// scope; a failed open ends the process.
DataFile& openShared(std::unique_ptr<DataFile>& holder)
{
    holder = std::make_unique<DataFile>();
    if (!holder->open(SharedFile::instance().path(), Password, {schema()})) {
        std::abort();
    }
    return *holder;
}

// Adds RecordCount records to a new file, committing every FrameSize.
void BM_Add_Driver(benchmark::State& state)
{
    QTemporaryDir dir;
    DataFile file;
    file.open(dir.filePath("passwrd.tps"), Password, {schema()});
    DataTable table(file, schema());
    int i = 0;
    file.beginTransaction();
    for (auto _ : state) {
        fillRecord(table.buffer(), valuesOf(i));
        table.AddRecord();
        if (++i % FrameSize == 0) {
            file.commit();
            file.beginTransaction();
        }
    }
    file.commit();
}

void BM_Add_Raw(benchmark::State& state)
{
    QTemporaryDir dir;
    DataFile file; // creates the same tables and keys
    file.open(dir.filePath("passwrd.tps"), Password, {schema()});
    sqlite3* db = file.handle();
    sqlite3_stmt* insert = prepare(db, TableSql(schema()).insert(3));
    // Reads back the RECORDID the insert numbered, found by the _pos value taken from
    // sqlite3_last_insert_rowid.
    sqlite3_stmt* numberOf = prepare(db, "SELECT \"RECORDID\" FROM \"Password\" WHERE \"_pos\"=?1");
    int i = 0;
    // Raw inserts are grouped into transactions of FrameSize, the same as the driver's.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        bindRaw(insert, valuesOf(i));
        sqlite3_step(insert);
        sqlite3_reset(insert);
        // The numbered id goes back to the application, as the driver gives it.
        sqlite3_bind_int64(numberOf, 1, sqlite3_last_insert_rowid(db));
        sqlite3_step(numberOf);
        benchmark::DoNotOptimize(sqlite3_column_int64(numberOf, 0));
        sqlite3_reset(numberOf);
        if (++i % FrameSize == 0) {
            sqlite3_exec(db, "COMMIT; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_finalize(numberOf);
}

void BM_KeyedRead_Driver(benchmark::State& state)
{
    std::unique_ptr<DataFile> holder;
    DataTable table(openShared(holder), schema());
    std::mt19937 random(7);
    for (auto _ : state) {
        // random() % 100000 + 1 picks an id from 1 to 100,000; both keyed reads use seed 7, so
        // they fetch the same sequence of ids.
        table.buffer().setValue(3, qint64(random() % RecordCount + 1));
        if (!table.fetch("PAS:RECORDIDKEY")) {
            state.SkipWithError("not found");
        }
    }
}

void BM_KeyedRead_Raw(benchmark::State& state)
{
    std::unique_ptr<DataFile> holder;
    sqlite3* db = openShared(holder).handle();
    sqlite3_stmt* select = prepare(db, selectSql("WHERE \"RECORDID\"=?1 AND \"RECORDID\" <> 0 LIMIT 1"));
    std::mt19937 random(7);
    RawRow row;
    for (auto _ : state) {
        sqlite3_bind_int64(select, 1, random() % RecordCount + 1);
        if (sqlite3_step(select) != SQLITE_ROW) {
            state.SkipWithError("not found");
        }
        takeRawRow(select, row);
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
}

void scanDriver(benchmark::State& state, const char* locator)
{
    std::unique_ptr<DataFile> holder;
    DataTable table(openShared(holder), schema());
    TableView view(table);
    view.setOrder("PAS:COMPANYKEY");
    if (locator != nullptr) {
        view.setFilter("3 Locator", {"COMPANY", ViewFilter::ContainsFolded, locator});
    }
    qint64 rows = 0;
    for (auto _ : state) {
        // Reopening on each iteration starts the scan again from the first row.
        view.open();
        while (view.next()) {
            ++rows;
        }
    }
    // kAvgIterations divides the total by the iteration count, so this shows rows per scan, for
    // example 100,000 for the full scan.
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void scanRaw(benchmark::State& state, const char* locator)
{
    std::unique_ptr<DataFile> holder;
    sqlite3* db = openShared(holder).handle();
    const QString order = TableSql(schema()).foldedOrder(0);
    const QString where = locator != nullptr ? QStringLiteral("WHERE instr(%1,?)>0 ") : QString();
    sqlite3_stmt* select = prepare(db, selectSql((where + QStringLiteral("ORDER BY %1 ASC,\"_pos\"")).arg(order)));
    qint64 rows = 0;
    RawRow row;
    for (auto _ : state) {
        if (locator != nullptr) {
            // The locator is folded before it is bound, matching ContainsFolded on the driver
            // side; that is why the raw benchmark can pass "EX C" where the driver gets "ex c".
            bindText(select, 1, TextKey::folded(QString::fromUtf8(locator)));
        }
        while (sqlite3_step(select) == SQLITE_ROW) {
            takeRawRow(select, row);
            ++rows;
        }
        sqlite3_reset(select);
    }
    sqlite3_finalize(select);
    state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_ScanCompanyKey_Driver(benchmark::State& state)
{
    scanDriver(state, nullptr);
}
void BM_ScanCompanyKey_Raw(benchmark::State& state)
{
    scanRaw(state, nullptr);
}
void BM_ContainsCompany_Driver(benchmark::State& state)
{
    // If folding ignores case, a company passes when its second word is Globex ("Globex Corp"),
    // about one record in eight.
    scanDriver(state, "ex c");
}
void BM_ContainsCompany_Raw(benchmark::State& state)
{
    scanRaw(state, "EX C");
}

// A new connection's open and first read: with the key this process derived before, and with the
// derivation run again (as a second process, or SQLCipher keyed with the password, would).
void firstRead(benchmark::State& state, bool reuseKey)
{
    // Builds the shared file before the loop, so that work is not timed.
    SharedFile::instance();
    for (auto _ : state) {
        if (!reuseKey) {
            // Clearing the remembered keys makes the open below derive the key again, as a fresh
            // process would.
            DerivedKeys::forget();
        }
        DataFile file;
        file.open(SharedFile::instance().path(), Password, {schema()});
        DataTable table(file, schema());
        if (!table.NextRecord()) {
            state.SkipWithError("no record");
        }
    }
}

// The check of every page a file of RecordCount entries gets when the program opens it.
void BM_IntegrityCheck(benchmark::State& state)
{
    SharedFile::instance();
    DataFile file;
    file.open(SharedFile::instance().path(), Password, {schema()});
    for (auto _ : state) {
        if (!file.checkIntegrity()) {
            state.SkipWithError("damaged");
        }
    }
}

// One derivation of a data-file key from the owner password and a salt.
void BM_DeriveKey(benchmark::State& state)
{
    // A fixed salt of SaltSize bytes; forget() on each iteration keeps rawKey from answering out
    // of what it remembers.
    const QByteArray salt(DerivedKeys::SaltSize, '\x5a');
    for (auto _ : state) {
        DerivedKeys::forget();
        benchmark::DoNotOptimize(DerivedKeys::rawKey(Password, salt));
    }
}

void BM_FirstRead_ReusedKey(benchmark::State& state)
{
    firstRead(state, true);
}
void BM_FirstRead_DerivedAgain(benchmark::State& state)
{
    firstRead(state, false);
}

void BM_FirstRead_SqlcipherPassphrase(benchmark::State& state)
{
    SharedFile::instance();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(SharedFile::instance().path()).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr);
        // With a passphrase key SQLCipher runs its own key derivation; cipher_page_size must match
        // the size the file's pages were written with for them to decrypt.
        sqlite3_exec(db, "PRAGMA key = 'zefo'; PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
        sqlite3_stmt* select = prepare(db, selectSql("ORDER BY \"_pos\" LIMIT 1"));
        if (sqlite3_step(select) != SQLITE_ROW) {
            state.SkipWithError("no record");
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
}

// Exactly RecordCount adds per run, so the add figures cover a file as large as the shared one.
BENCHMARK(BM_Add_Driver)->Iterations(RecordCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Add_Raw)->Iterations(RecordCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedRead_Driver)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyedRead_Raw)->Unit(benchmark::kMicrosecond);
// Full scans are long, so each runs for at least 3 seconds to gather several iterations.
BENCHMARK(BM_ScanCompanyKey_Driver)->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanCompanyKey_Raw)->MinTime(3.0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsCompany_Driver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsCompany_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRead_ReusedKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRead_DerivedAgain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRead_SqlcipherPassphrase)->Unit(benchmark::kMillisecond);

// Remembers each benchmark's CPU time per iteration (steadier than wall time on a busy machine), for
// the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            // The part before '/' is used as the key, so "BM_Add_Driver/iterations:100000" is
            // stored as "BM_Add_Driver"; the CPU time is converted to seconds, so 12 µs becomes
            // 1.2e-5 and runs in different units can be compared.
            m_times[name.substr(0, name.find('/'))] = run.GetAdjustedCPUTime() * unitSeconds(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\nratios (driver / raw SQLCipher; goal <= 1.20):\n");
        for (const char* name : {"Add", "KeyedRead", "ScanCompanyKey", "ContainsCompany"}) {
            printRatio(std::string("BM_") + name + "_Driver", std::string("BM_") + name + "_Raw");
        }
        std::printf("first read of a second connection (derived again / reused key; SQLCipher's own / reused):\n");
        printRatio("BM_FirstRead_DerivedAgain", "BM_FirstRead_ReusedKey");
        printRatio("BM_FirstRead_SqlcipherPassphrase", "BM_FirstRead_ReusedKey");
    }

private:
    static double unitSeconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            // The remaining unit, seconds, needs no scaling.
            return 1.0;
        }
    }

    void printRatio(const std::string& top, const std::string& bottom) const
    {
        const auto a = m_times.find(top);
        const auto b = m_times.find(bottom);
        // A pair is skipped if either run is missing (for example, filtered out by
        // --benchmark_filter) or if its denominator is zero.
        if (a != m_times.end() && b != m_times.end() && b->second > 0) {
            std::printf("  %-34s %8.2f\n", top.c_str(), a->second / b->second);
        }
    }

    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // The custom reporter collects each run's time, so the ratios can be printed once every
    // benchmark has finished.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
