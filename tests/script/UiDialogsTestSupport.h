#pragma once
// Running scripts of the dialog and form tables: the host objects Screen and
// Application are known, printed lines are collected, objects the scripts
// left are freed; and a stand-in user who answers the next modal window.

#include "script/HalComp.h"
#include "script/RtlObjects.h"
#include "script/Runtime.h"
#include "script/ui/ScriptScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

class TUiDialogsFixture : public ::testing::Test {
protected:
    TUiDialogsFixture() {
        TScriptRuntime::Instance().PrintSink = [this](const std::string& text) { Printed.push_back(text); };
    }
    ~TUiDialogsFixture() override {
        TScriptRuntime::Instance().PrintSink = nullptr;
        ScriptRtl::FreeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the script; the error text, "" when it ran. `objects` are more
    // host objects: name, class, id.
    std::string Run(const std::string& source,
                    const std::vector<std::tuple<std::string, std::string, std::int32_t>>& objects = {}) {
        THalRuner runner(source);
        runner.AddObject("Screen", "TSCREEN", ScriptUi::ScreenObject());
        runner.AddObject("Application", "TAPPLICATION", ScriptUi::ApplicationObject());
        for (const auto& [name, className, id] : objects)
            runner.AddObject(name, className, id);
        try {
            runner.Execute();
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    std::vector<std::string> Printed;
};

// The user of the next modal window: `act` gets each modal window that shows
// until it returns true (it answered the window). As a user it waits till
// the window is the active one: a window is shown at once, activated (and
// its focus set) only when the platform's event arrives, so acting earlier
// would see it in one state or the other by chance. A window nobody
// answers, or that stays open after the answer, is closed after three
// seconds and the test fails, so no test hangs.
inline void AnswerNextModal(std::function<bool(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    struct TState {
        bool Answered = false;
        int Ticks = 0;
    };
    auto state = std::make_shared<TState>();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, state, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!state->Answered && modal && modal->isActiveWindow() && act(modal)) {
            state->Answered = true;
            state->Ticks = 0;
            return;
        }
        if (state->Answered && !modal) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (++state->Ticks < 300) return;
        state->Ticks = 0;
        ADD_FAILURE() << (state->Answered ? "a modal window stayed open after the answer"
                                          : "no modal window was answered")
                      << (modal ? ": " + std::string(modal->metaObject()->className()) + " \"" +
                                      modal->windowTitle().toStdString() + "\""
                                : std::string());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else if (modal)
            modal->close();
        if (!state->Answered) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}
