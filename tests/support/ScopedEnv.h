#pragma once
// An environment variable set for a while: Restore (or the end of the scope)
// puts back what the variable held before, or unsets it when it was unset.
// Tests never unset a variable of the test process outright: the process's
// own folders (see TestMain.cpp) must stay in force for the tests after them.
#include <QByteArray>
#include <QtGlobal>

class TScopedEnv {
public:
    TScopedEnv(const char* name, const QByteArray& value)
        : FName(name), FHad(qEnvironmentVariableIsSet(name)), FOld(qgetenv(name)) {
        qputenv(FName, value);
    }
    ~TScopedEnv() { Restore(); }
    TScopedEnv(const TScopedEnv&) = delete;
    TScopedEnv& operator=(const TScopedEnv&) = delete;

    void Restore() {
        if (FRestored) return;
        FRestored = true;
        if (FHad) qputenv(FName, FOld);
        else qunsetenv(FName);
    }

private:
    const char* FName;
    bool FHad;
    QByteArray FOld;
    bool FRestored = false;
};
