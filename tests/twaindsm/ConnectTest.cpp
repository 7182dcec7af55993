// Connecting and disconnecting applications, the identity counter and the
// manager's own status.
#include "ManagerSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a whole file. A file that cannot be opened yields the marker "<missing>", so a check that
// expects content fails with a visible value instead of matching an empty array.
QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ASSERT inside returns only from this helper, so a failed open leaves the calling test
// running but already marked failed. Mode 0600 is the mode the first test shows the manager
// leaving on its own counter file.
void WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

} // namespace

class AcqmgrConnect : public TManagerTestBase {};

TEST_F(AcqmgrConnect, OpeningGivesAnIdAndClosingTakesItBack)
{
    TW_IDENTITY app = Application("Erster");
    TPosted window;
    ASSERT_EQ(Connect(app, window), TWRC_SUCCESS);
    // A fresh counter file starts at 1.
    EXPECT_EQ(app.Id, 1u);
    // After handing out Id 1, the file holds the next Id to give, "2".
    EXPECT_EQ(ReadFileBytes(TempFile("Twain001.Mtx")), "2");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(TempFile("Twain001.Mtx")).constData(), &info), 0);
    // Only the permission bits are compared: owner read and write, and nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Connected twice: a sequence error.
    EXPECT_EQ(Connect(app, window), TWRC_FAILURE);
    EXPECT_EQ(Condition(&app), TWCC_SEQERROR);
    // The condition is reported once.
    EXPECT_EQ(Condition(&app), TWCC_SUCCESS);

    TW_IDENTITY second = Application("Zweiter");
    ASSERT_EQ(Connect(second, window), TWRC_SUCCESS);
    EXPECT_EQ(second.Id, 2u);

    ASSERT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr), TWRC_SUCCESS);
    EXPECT_EQ(app.Id, 0u);
    // Gone: its calls are refused, the other application's are not.
    TW_IDENTITY stale = Application("Erster");
    // A copy still carrying the old Id 1 stands for a caller that kept its identity after
    // disconnecting.
    stale.Id = 1;
    EXPECT_EQ(Call(&stale, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Condition(&second), TWCC_SUCCESS);
}

TEST_F(AcqmgrConnect, RefusesWhatComesBeforeOrWithoutAConnection)
{
    TW_IDENTITY app = Application("Programm");
    TW_STATUS status{};
    // Only MSG_OPENDSM is taken from an unknown caller.
    EXPECT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_FAILURE);
    EXPECT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &status), TWRC_FAILURE);
    // A null origin also counts as an unknown caller, even for MSG_OPENDSM.
    EXPECT_EQ(Call(nullptr, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, nullptr), TWRC_FAILURE);
    // No window: no connection.
    TW_POSTTARGET* none = nullptr;
    // The data points to a null post target here, and on the next line there is no data at all.
    // Both are refused and leave the Id at 0.
    EXPECT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &none), TWRC_FAILURE);
    EXPECT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, nullptr), TWRC_FAILURE);
    EXPECT_EQ(app.Id, 0u);
    // Texts that do not end within their fields: refused.
    TW_IDENTITY unterminated = Application("Programm");
    // Every byte of ProductName is 'A', so the name has no terminating zero inside its field.
    std::memset(unterminated.ProductName, 'A', sizeof unterminated.ProductName);
    TPosted window;
    EXPECT_EQ(Connect(unterminated, window), TWRC_FAILURE);

    ASSERT_EQ(Connect(app, window), TWRC_SUCCESS);
    // Manager triplets of another group, and unknown ones.
    EXPECT_EQ(Call(&app, nullptr, DG_IMAGE, DAT_IDENTITY, MSG_GETFIRST, &status), TWRC_FAILURE);
    EXPECT_EQ(Condition(&app), TWCC_BADPROTOCOL);
    // Neither MSG_GET on DAT_PARENT nor DAT_USERINTERFACE without a destination is served by the
    // manager. The condition checked after the second of them is TWCC_BADPROTOCOL.
    EXPECT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_GET, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, nullptr), TWRC_FAILURE);
    EXPECT_EQ(Condition(&app), TWCC_BADPROTOCOL);
    // A destination nobody knows.
    TW_IDENTITY nowhere{};
    nowhere.Id = 4711;
    EXPECT_EQ(Call(&app, &nowhere, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_FAILURE);
    EXPECT_EQ(Condition(&app), TWCC_BADDEST);
}

TEST_F(AcqmgrConnect, TheCounterWrapsFrom65535ToOne)
{
    // The counter starts at its top value, so the first connection takes 65535 and the file must
    // wrap instead of reading 65536.
    WriteFileBytes(TempFile("Twain001.Mtx"), "65535");
    TPosted window;
    TW_IDENTITY first = Application("Erster");
    ASSERT_EQ(Connect(first, window), TWRC_SUCCESS);
    EXPECT_EQ(first.Id, 65535u);
    // After the wrap, the next Id to hand out is 1, never 0 or 65536.
    EXPECT_EQ(ReadFileBytes(TempFile("Twain001.Mtx")), "1");
    TW_IDENTITY second = Application("Zweiter");
    ASSERT_EQ(Connect(second, window), TWRC_SUCCESS);
    EXPECT_EQ(second.Id, 1u);
    EXPECT_EQ(ReadFileBytes(TempFile("Twain001.Mtx")), "2");
}

TEST_F(AcqmgrConnect, ACounterThatIsNoNumberFailsTheConnection)
{
    // Each value fails for its own reason: letters, nothing at all, zero (which is no valid Id),
    // and digits followed by other characters. The file is rewritten for every round.
    for (const QByteArray& bad : {QByteArray("viel"), QByteArray(""), QByteArray("0"), QByteArray("12x")}) {
        WriteFileBytes(TempFile("Twain001.Mtx"), bad);
        TW_IDENTITY app = Application("Programm");
        TPosted window;
        EXPECT_EQ(Connect(app, window), TWRC_FAILURE) << bad.constData();
        EXPECT_EQ(app.Id, 0u);
        EXPECT_TRUE(LogText().contains("Cmessngr--IMessenger - atol Failed")) << bad.constData();
    }
}

TEST_F(AcqmgrConnect, TheCounterIsNeverFollowedThroughALink)
{
    const QString elsewhere = FDir.filePath("elsewhere.txt");
    WriteFileBytes(elsewhere, "100");
    // The counter path is a symbolic link to a file holding "100". The manager must refuse to open
    // it rather than read or advance the target.
    ASSERT_TRUE(QFile::link(elsewhere, TempFile("Twain001.Mtx")));
    TW_IDENTITY app = Application("Programm");
    TPosted window;
    EXPECT_EQ(Connect(app, window), TWRC_FAILURE);
    // The target still holds "100", so nothing was written through the link.
    EXPECT_EQ(ReadFileBytes(elsewhere), "100");
    // The refusal shows in the log as a failed open of the lock file.
    EXPECT_TRUE(LogText().contains("FileLock::Open - _sopen Failed"));
}
