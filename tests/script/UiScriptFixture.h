#pragma once
// Scripts that build controls on a form: the form is made here (Form1, a
// host object of the script), the script creates its controls on it, and
// handlers of the script are bound to the controls' events the way a form
// file binds them.

#include "RtlTestCall.h"

#include "platform/UiServices.h"
#include "script/HalComp.h"
#include "script/HalEvent.h"
#include "script/RtlObjects.h"
#include "script/ScriptErrors.h"
#include "script/ui/ScriptForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class TUiScriptFixture : public ::testing::Test {
protected:
    TUiScriptFixture() {
        // Scripts name members of their form (Form1.FindComponent); the
        // form's own table may not be there.
        if (!TScriptRuntime::Instance().IsClass("TFORM"))
            TScriptRuntime::Instance().RegisterClass("TFORM", "TWINCONTROL");
        RegisterBindNative();
        Current() = this;
        auto form = std::make_unique<TScriptForm>();
        Form = form.get();
        Form->SetName("Form1");
        FormId = ScriptUi::AdoptComponent(std::move(form), 0);
        Form->Widget()->resize(400, 300);
        TScriptRuntime::Instance().PrintSink = [this](const std::string& text) { Printed.push_back(text); };
    }
    ~TUiScriptFixture() override {
        Current() = nullptr;
        TScriptRuntime::Instance().PrintSink = nullptr;
        Events.clear();
        if (ScriptRtl::IsAdopted(FormId)) ScriptRtl::Free(FormId);
        FlushDeletes();
    }

    // Compiles and runs the program; its identifiers stay for Var and Bind.
    // Each program runs in a component of its own, which stays: handlers
    // bound from it still run after the next program.
    void Run(const std::string& source) {
        Scripts.push_back(std::make_unique<THalComp>());
        THalComp& script = *Scripts.back();
        script.SetScriptText(source);
        script.Prepare("Form1", FormId);
        script.Runner()->KeepIdentifiers = true;
        script.Run();
    }
    // The error message of running the program ("" when it ran).
    std::string RunError(const std::string& source) {
        try {
            Run(source);
        } catch (const EScriptError& error) {
            return error.what();
        }
        return {};
    }

    // A global variable of the program.
    TScriptValue Var(const std::string& name) const {
        const THalComp& script = *Scripts.back();
        const auto& ids = script.Runner()->Identifiers();
        const auto it = ids.find(TScriptRuntime::UpperName(name));
        if (it == ids.end()) throw std::logic_error("no variable " + name);
        return script.Runner()->Program()->Register(it->second.Number);
    }

    // The component of the form named so.
    template <typename T> T& Component(const std::string& name) const {
        auto* found = dynamic_cast<T*>(Form->FindComponent(name));
        if (!found) throw std::logic_error("no component " + name);
        return *found;
    }

    // Binds the procedure TForm1.<handler> of the last program to the event.
    void Bind(TScriptQtComponent& component, const std::string& event, const std::string& handler) {
        const TEventType* type = FindEventType(component.EventType(TScriptRuntime::UpperName(event)));
        ASSERT_NE(type, nullptr) << event;
        std::vector<bool> byRef;
        for (const TEventArgSpec& arg : type->Args)
            byRef.push_back(arg.ByRef);
        auto fire = std::make_shared<THalEvent>(*Scripts.back()->Runner(), "Form1", handler);
        Events.push_back(fire);
        const std::int32_t sender = type->HasSender ? component.ScriptId() : 0;
        component.BindEvent(event, [fire, byRef, sender](std::vector<TScriptValue>& args) {
            fire->Fire(sender, args, byRef);
            return true;
        });
    }

    // UiTestBind(control, 'OnClick', 'Handler'): a script binds its own
    // handlers while it runs.
    static TUiScriptFixture*& Current() {
        static TUiScriptFixture* current = nullptr;
        return current;
    }
    static void RegisterBindNative() {
        static const bool registered = [] {
            TScriptRuntime::Instance().RegisterProc(
                "UiTestBind",
                [](TNativeCall& c) {
                    auto* component = ScriptRtl::ObjectArg<TScriptQtComponent>(c.Args[0], "TCOMPONENT");
                    if (!component || !Current()) throw EScriptError("UiTestBind without control");
                    Current()->Bind(*component, c.Args[1].AsString(), c.Args[2].AsString());
                },
                {pkValue, pkValue, pkValue});
            return true;
        }();
        (void)registered;
    }

    // Deletes the widgets given up (freed controls delete theirs later).
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Mouse and keys as the window system sends them.
    static void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, modifiers);
        QApplication::sendEvent(widget, &event);
    }
    static void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const QPointer<QWidget> alive(widget);
        Mouse(widget, QEvent::MouseButtonPress, button, at);
        if (alive) Mouse(widget, QEvent::MouseButtonRelease, button, at);
    }
    static void Key(QWidget* widget, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointer<QWidget> alive(widget);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        if (alive) QApplication::sendEvent(widget, &release);
    }

    TScriptForm* Form = nullptr;
    std::int32_t FormId = 0;
    std::vector<std::unique_ptr<THalComp>> Scripts;
    std::vector<std::string> Printed;
    std::vector<std::shared_ptr<THalEvent>> Events;
    TScriptedUiServices Ui;
    TUiServicesScope UiScope{Ui};
};
