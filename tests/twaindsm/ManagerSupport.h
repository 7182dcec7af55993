/*
 * Gives each test a private temporary folder with tmp, config and root subfolders, and points
 * TMPDIR, XDG_CONFIG_HOME and ACQMGR_SOURCE_ROOT at them before the manager library is touched.
 * Entry loads the library on the first call that needs it, so fixtures copied with Install and
 * profiles written with WriteProfile are already in place when the manager first runs. Call,
 * Connect, OpenSource, Enumerate and Condition all pass through that one DSM_Entry pointer.
 * TempFile, ProfileFile, Root and LogText name or read files inside the same folders. TearDown
 * unloads the library, and the environment objects in FEnv are kept until the fixture is
 * destroyed.
 */
#pragma once
// The source manager as another program sees it: loaded with dlopen from its
// file, with a temporary folder, a profile and a source root of the test's
// own, and data sources copied from the test fixtures (twain-fixtures/*.ds).
#include "support/ScopedEnv.h"

#include <acqmgr.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TManagerTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary directory could not be made, the assertion ends SetUp before any of its
        // paths are used.
        ASSERT_TRUE(FDir.isValid());
        for (const char* folder : {"tmp", "config", "root"}) QDir().mkpath(FDir.filePath(folder));
        // These are set before Entry ever loads the library, so the manager finds the test's
        // folders rather than the user's.
        FEnv.push_back(std::make_unique<TScopedEnv>("TMPDIR", QFile::encodeName(FDir.filePath("tmp"))));
        FEnv.push_back(std::make_unique<TScopedEnv>("XDG_CONFIG_HOME", QFile::encodeName(FDir.filePath("config"))));
        FEnv.push_back(std::make_unique<TScopedEnv>("ACQMGR_SOURCE_ROOT", QFile::encodeName(FDir.filePath("root"))));
    }

    void TearDown() override
    {
        // FLibrary is cleared as well as unloaded, so a later Entry in the same fixture would load
        // the library again.
        if (FLibrary) dlclose(FLibrary);
        FLibrary = nullptr;
    }

    // Copies fixture NAME.ds to the relative path under the source root.
    void Install(const char* fixture, const QString& where)
    {
        const QString target = FDir.filePath("root/" + where);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The fixture's name is added to the message, so a failed copy names the missing fixture.
        // QFile::copy also fails when the target already exists.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELDRA_TWAIN_FIXTURES "/") + fixture + ".ds", target)) << fixture;
    }
    // Install("alpha") copies alpha.ds from the fixtures to root/alpha.ds.
    void Install(const char* fixture) { Install(fixture, QString::fromLatin1(fixture) + ".ds"); }

    DSMENTRYPROC Entry()
    {
        // The library is loaded at most once per test. EXPECT is used here instead of ASSERT
        // because ASSERT can only be used in functions returning void. On failure the function
        // returns null and FEntry stays null.
        if (!FLibrary) {
            FLibrary = dlopen(KELDRA_ACQMGR, RTLD_NOW | RTLD_LOCAL);
            EXPECT_NE(FLibrary, nullptr) << dlerror();
            if (!FLibrary) return nullptr;
            FEntry = reinterpret_cast<DSMENTRYPROC>(dlsym(FLibrary, "DSM_Entry"));
        }
        return FEntry;
    }
    template <typename T>
    T Export(const char* name)
    {
        // Entry is called only so that the library is loaded. Its result is not used; the export
        // is looked up by name in the same handle.
        Entry();
        return reinterpret_cast<T>(dlsym(FLibrary, name));
    }

    TW_UINT16 Call(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data)
    {
        DSMENTRYPROC entry = Entry();
        // When the library could not be loaded, 0xffff is returned, so a test comparing against
        // TWRC_SUCCESS fails instead of crashing.
        return entry ? entry(origin, dest, dg, dat, msg, data) : TW_UINT16(0xffff);
    }

    // The condition the manager (dest null) or a source reports now.
    TW_UINT16 Condition(TW_IDENTITY* app, TW_IDENTITY* dest = nullptr)
    {
        TW_STATUS status{};
        // The field is pre-filled, so 0xffff is returned if the call leaves ConditionCode
        // untouched.
        status.ConditionCode = 0xffff;
        EXPECT_EQ(Call(app, dest, DG_CONTROL, DAT_STATUS, MSG_GET, &status), TWRC_SUCCESS);
        return status.ConditionCode;
    }

    // An application identity as a scanning program sends it.
    static TW_IDENTITY Application(const char* name, TW_UINT32 groups = DG_CONTROL | DG_IMAGE)
    {
        TW_IDENTITY app{};
        app.Version.MajorNum = 1;
        app.Version.Language = TWLG_ENGLISH_USA;
        app.Version.Country = TWCY_USA;
        // strcpy into the fixed TWAIN string arrays, so name has to fit ProductName.
        std::strcpy(app.Version.Info, "1.0");
        app.ProtocolMajor = 1;
        app.ProtocolMinor = 7;
        app.SupportedGroups = groups;
        std::strcpy(app.Manufacturer, "Tests");
        std::strcpy(app.ProductFamily, "Tests");
        std::strcpy(app.ProductName, name);
        return app;
    }

    // The events posted to an application.
    struct TPosted {
        std::vector<std::pair<uint32_t, void*>> events;
        // Context is this object's own address and address points at its own member, so a TPosted
        // has to stay where it was made for as long as the manager may post to it.
        TW_POSTTARGET target{&TPosted::Post, this};
        // Connect passes &address, so MSG_OPENDSM receives a pointer to this TW_POSTTARGET
        // pointer.
        TW_POSTTARGET* address = &target;
        static void Post(void* context, uint32_t message, void* block)
        {
            static_cast<TPosted*>(context)->events.emplace_back(message, block);
        }
    };

    TW_UINT16 Connect(TW_IDENTITY& app, TPosted& window)
    {
        return Call(&app, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &window.address);
    }

    TW_UINT16 OpenSource(TW_IDENTITY& app, TW_IDENTITY& source, const char* name)
    {
        // The identity is cleared so that only ProductName tells the manager which source to open,
        // with Id zero.
        source = TW_IDENTITY{};
        std::strcpy(source.ProductName, name);
        return Call(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source);
    }

    std::vector<std::string> Enumerate(TW_IDENTITY& app)
    {
        std::vector<std::string> names;
        TW_IDENTITY source{};
        // Results are collected until the first code other than TWRC_SUCCESS. That code is not
        // checked, and an empty source root gives an empty vector.
        TW_UINT16 result = Call(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &source);
        while (result == TWRC_SUCCESS) {
            names.emplace_back(source.ProductName);
            result = Call(&app, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &source);
        }
        return names;
    }

    QString TempFile(const char* name) const { return FDir.filePath(QStringLiteral("tmp/") + name); }
    QString ProfileFile() const { return FDir.filePath("config/acqmgr.ini"); }
    QString Root() const { return FDir.filePath("root"); }

    QByteArray LogText() const
    {
        // The log lies in the tmp folder, which TMPDIR points at. A missing or unreadable log
        // gives an empty array.
        QFile log(TempFile("TWAIN.LOG"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    void WriteProfile(const QByteArray& text)
    {
        QFile profile(ProfileFile());
        // WriteOnly truncates any earlier profile. The config folder already exists from SetUp.
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        profile.write(text);
    }

    QTemporaryDir FDir;
    std::vector<std::unique_ptr<TScopedEnv>> FEnv;
    void* FLibrary = nullptr;
    DSMENTRYPROC FEntry = nullptr;
};
