// The log TWAIN.LOG: its lines, the trace of debug mode 1, its start anew
// when an application connects, its size limit and its safety.
#include "ManagerSupport.h"

#include <sys/stat.h>

class AcqmgrLog : public TManagerTestBase {
protected:
    // A log with the given lines already there, then a connection (which keeps
    // them with debug flag 4) and a discovery that logs one error.
    QByteArray LogAfterOneError(const QByteArray& before)
    {
        // The old log is written first and made owner-only, so the size and mode checks afterwards
        // see what the manager did to an existing file.
        QFile old(TempFile("TWAIN.LOG"));
        EXPECT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);
        old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        old.close();
        // This source file has no DS_Entry, so discovery logs the load error the tests look for.
        Install("no_entry", "leer.ds");
        TW_IDENTITY app = Application("Programm");
        TPosted window;
        EXPECT_EQ(Connect(app, window), TWRC_SUCCESS);
        TW_IDENTITY source{};
        // The return value is ignored; only the error line in the log matters.
        Call(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source);
        return LogText();
    }
};

TEST_F(AcqmgrLog, TracesEveryCallWithItsNamesInDebugMode)
{
    // Debug mode 1 turns on the trace of every call.
    WriteProfile("[Twain]\nDebug Mode=1\n");
    Install("alpha");
    TW_IDENTITY app = Application("Programm");
    TPosted window;
    ASSERT_EQ(Connect(app, window), TWRC_SUCCESS);
    TW_IDENTITY alpha{};
    ASSERT_EQ(OpenSource(app, alpha, "Alpha Scanner"), TWRC_SUCCESS);
    TW_CAPABILITY capability{ICAP_XRESOLUTION, TWON_DONTCARE16, nullptr};
    ASSERT_EQ(Call(&app, &alpha, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability), TWRC_SUCCESS);
    std::free(capability.hContainer);
    // Three identical event calls in a row; the log must show their trace line only once.
    TW_APPEVENT record{1, nullptr};
    TW_EVENT event{&record, 0};
    for (int i = 0; i < 3; ++i) Call(&app, &alpha, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    // A data type and message the manager has no names for are traced as hex numbers in brackets.
    Call(&app, &alpha, DG_CONTROL, 0x0777, 0x0888, nullptr);

    const QByteArray log = LogText();
    // In the trace header lines, each Id appears in parentheses after its name.
    const QByteArray id = QByteArray::number(app.Id);
    const QByteArray sourceId = QByteArray::number(alpha.Id);
    for (const QByteArray& line :
         {"libacqmgr_32.so - MESSAGE - CTWTRACE--Programm(" + id + ") to NULL(0):",
          QByteArray("libacqmgr_32.so - MESSAGE - CTWTRACE--CONTROL IDENTITY OPENDS"),
          "libacqmgr_32.so - MESSAGE - CTWTRACE--Programm(" + id + ") to Alpha Scanner(" + sourceId + "):",
          QByteArray("libacqmgr_32.so - MESSAGE - CTWTRACE--CONTROL CAPABILITY GET XRESOLUTION"),
          QByteArray("libacqmgr_32.so - MESSAGE - CTWTRACE--CONTROL [ 0777 ] [ 0888 ]"),
          QByteArray("libacqmgr_32.so - MESSAGE - DSM     --DsmEntryDiagExit (RC = 0, CC = 0)")})
        EXPECT_TRUE(log.contains(line)) << line.constData() << "\n" << log.constData();
    // Consecutive events are traced once.
    EXPECT_EQ(log.count("CTWTRACE--CONTROL EVENT PROCESSEVENT..."), 1) << log.constData();
    // The connection emptied the log: its own trace went with it.
    EXPECT_FALSE(log.contains("PARENT OPENDSM"));
}

TEST_F(AcqmgrLog, StartsAnewWhenAnApplicationConnectsUnlessKept)
{
    {
        QFile old(TempFile("TWAIN.LOG"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alte Zeile\n");
        old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    TW_IDENTITY app = Application("Programm");
    TPosted window;
    ASSERT_EQ(Connect(app, window), TWRC_SUCCESS);
    // Without debug flag 4, connecting empties the existing log.
    EXPECT_FALSE(LogText().contains("alte Zeile"));
}

TEST_F(AcqmgrLog, DebugFlagFourKeepsTheOldLines)
{
    WriteProfile("[Twain]\nDebug Mode=4\n");
    const QByteArray log = LogAfterOneError("alte Zeile\n");
    EXPECT_TRUE(log.startsWith("alte Zeile\n")) << log.constData();
    EXPECT_TRUE(log.contains("libacqmgr_32.so - ERROR   - CDataSrc::Load - GetProcAddress Failed")) << log.constData();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(TempFile("TWAIN.LOG")).constData(), &info), 0);
    // Group and other bits stay clear, so the file remains owner-only after the manager has
    // appended to it.
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

TEST_F(AcqmgrLog, ALogPastOneMebibyteStartsAnew)
{
    WriteProfile("[Twain]\nDebug Mode=4\n");
    // The old content is 1,048,566 bytes, ten short of 1,048,576. After the run the file begins
    // with the error line and is under 4096 bytes, so the old content was dropped rather than
    // appended to.
    const QByteArray log = LogAfterOneError(QByteArray((1 << 20) - 10, 'x'));
    EXPECT_LT(log.size(), 4096);
    EXPECT_TRUE(log.startsWith("libacqmgr_32.so - ERROR   - ")) << log.left(200).constData();
}

TEST_F(AcqmgrLog, ALinkedLogIsNotFollowed)
{
    const QString elsewhere = FDir.filePath("fremd.txt");
    {
        QFile target(elsewhere);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("fremde Datei\n");
    }
    // TWAIN.LOG is a symbolic link to a file of the test. Connecting still succeeds, and the
    // linked file's content must stay byte for byte.
    ASSERT_TRUE(QFile::link(elsewhere, TempFile("TWAIN.LOG")));
    Install("no_entry", "leer.ds");
    TW_IDENTITY app = Application("Programm");
    TPosted window;
    // The manager works without its log.
    ASSERT_EQ(Connect(app, window), TWRC_SUCCESS);
    TW_IDENTITY source{};
    // The only source lacks DS_Entry, so the list yields nothing and the call fails. This is the
    // step that logs an error in the tests above.
    EXPECT_EQ(Call(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source), TWRC_FAILURE);
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), "fremde Datei\n");
}
