// A data file that cannot be written, or must not be, is read as it is; an empty one is damaged.
#include "filedrivertestsupport.h"
#include "platform/filedriver/copydatafile.h"
#include "platform/filedriver/tableview.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Three entries in the program's own file (its journal a WAL) and in a backup copy of it (a
// rollback journal).
class ReadOnlyDataFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath("own");
        QDir(m_dir.path()).mkpath("copy");
        QDir(m_dir.path()).mkpath("out");
        {
            DataFile file;
            ASSERT_TRUE(file.open(own(), OwnerPassword, allTables()));
            DataTable table(file, passwordTable());
            for (const char* company : {"Acme", "Beta", "Gamma"}) {
                table.buffer().clear();
                table.buffer().setText("COMPANY", QString::fromLatin1(company));
                ASSERT_TRUE(table.AddRecord());
            }
        }
        ASSERT_TRUE(CopyDataFile(own(), copy(), OwnerPassword));
    }
    void TearDown() override
    {
        for (const char* folder : {"own", "copy"}) {
            ::chmod(QFile::encodeName(m_dir.filePath(folder)).constData(), 0700);
        }
    }

    QString own() const { return m_dir.filePath("own/passwrd.tps"); }
    QString copy() const { return m_dir.filePath("copy/passwrd.tps"); }

    QTemporaryDir m_dir;
};

TEST_F(ReadOnlyDataFile, IsReadAsItIsCopiedAndRefusesChangesWithAClearError)
{
    struct Case
    {
        const char* what;
        bool readOnlyFolder;
        bool readOnlyFile;
    };
    for (const bool isCopy : {true, false}) {
        for (const Case c : {Case{"in a read-only folder", true, false}, Case{"marked read-only", false, true},
                             Case{"both", true, true}}) {
            SCOPED_TRACE(std::string(isCopy ? "a backup copy " : "the program's own file ") + c.what);
            const QString path = isCopy ? copy() : own();
            const QString folder = QFileInfo(path).absolutePath();
            setMode(path, c.readOnlyFile ? 0400 : 0600);
            setMode(folder, c.readOnlyFolder ? 0500 : 0700);
            const QByteArray before = fileBytes(path);
            const QStringList beside = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            {
                DataFile file;
                ASSERT_TRUE(file.open(path, OwnerPassword, allTables())) << PushErrorText().toStdString();
                EXPECT_TRUE(file.readOnly());
                DataTable table(file, passwordTable());
                QStringList companies;
                while (table.NextRecord()) {
                    companies << table.buffer().text("COMPANY").trimmed();
                }
                EXPECT_EQ(companies, QStringList({"Acme", "Beta", "Gamma"}));
                // A view too, though the file has never had a reservation to leave out.
                TableView view(table);
                ASSERT_TRUE(view.open()) << PushErrorText().toStdString();
                companies.clear();
                while (view.next()) {
                    companies << table.buffer().text("COMPANY").trimmed();
                }
                EXPECT_EQ(companies, QStringList({"Acme", "Beta", "Gamma"}));
                table.buffer().clear();
                table.buffer().setText("COMPANY", QStringLiteral("Delta"));
                EXPECT_FALSE(table.AddRecord());
                EXPECT_EQ(ErrorCode(), ReadOnlyFileError);
                EXPECT_TRUE(PushErrorText().contains("Read-Only")) << PushErrorText().toStdString();
            }
            EXPECT_TRUE(CopyDataFile(path, m_dir.filePath("out/passwrd.tps"), OwnerPassword))
                << PushErrorText().toStdString();
            EXPECT_EQ(fileBytes(path), before);
            if (c.readOnlyFolder) {
                EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), beside) << "nothing made beside it";
            }
            setMode(folder, 0700);
            setMode(path, 0600);
        }
    }
    DataFile file;
    ASSERT_TRUE(file.open(own(), OwnerPassword, allTables()));
    EXPECT_FALSE(file.readOnly()) << "writable again, it is opened for writing";
}

TEST(DriverEmptyFile, IsDamagedAndLeftAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("passwrd.tps");
    QFile(path).open(QIODevice::WriteOnly);
    setMode(path, 0644);
    for (const bool create : {true, false}) {
        DataFile file;
        EXPECT_FALSE(file.open(path, OwnerPassword, allTables(), create));
        EXPECT_EQ(ErrorCode(), DamagedFileError);
        EXPECT_EQ(QFileInfo(path).size(), 0);
        EXPECT_EQ(modeOf(path), 0644u);
    }
}

} // namespace
