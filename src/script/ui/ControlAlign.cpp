#include "script/ui/ControlAlign.h"

#include "script/ui/ScriptControl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QWidget>

#include <algorithm>

namespace {

// Parents being laid out now: the moves and resizes of their children do not
// start another layout.
QSet<QWidget*>& ClientsInLayout() {
    static QSet<QWidget*> clients;
    return clients;
}

TScriptControl* AlignedControl(QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    auto* control = dynamic_cast<TScriptControl*>(TScriptQtComponent::Of(object));
    return control && control->Align() != 0 ? control : nullptr;
}

// One filter for every watched widget: parents re-layout on resize, aligned
// children have their parent laid out when they move or change size.
class TAlignWatcher : public QObject {
public:
    using QObject::QObject;

    static TAlignWatcher& Instance() {
        // Lives as long as the application; its filters go with it.
        static TAlignWatcher* watcher = new TAlignWatcher(QCoreApplication::instance());
        return *watcher;
    }

    void Watch(QWidget* widget) {
        if (widget->property(kWatched).toBool()) return;
        widget->setProperty(kWatched, true);
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Resize:
            ControlAlign::Realign(static_cast<QWidget*>(watched));
            [[fallthrough]];
        case QEvent::Move:
            if (AlignedControl(watched))
                ControlAlign::Realign(static_cast<QWidget*>(watched)->parentWidget());
            return false;
        default:
            return false;
        }
    }

private:
    static constexpr const char* kWatched = "keldraAlignWatched";
};

} // namespace

namespace ControlAlign {

void Realign(QWidget* client) {
    if (!client || ClientsInLayout().contains(client)) return;
    std::vector<std::pair<TScriptControl*, QWidget*>> aligned;
    for (QObject* child : client->children()) {
        TScriptControl* control = AlignedControl(child);
        if (control && control->Visible() && !static_cast<QWidget*>(child)->isWindow())
            aligned.emplace_back(control, static_cast<QWidget*>(child));
    }
    if (aligned.empty()) return;
    // alTop 1, alBottom 2, alLeft 3, alRight 4, alClient 5: in this order,
    // each in the order of alignment.
    std::stable_sort(aligned.begin(), aligned.end(), [](const auto& a, const auto& b) {
        if (a.first->Align() != b.first->Align()) return a.first->Align() < b.first->Align();
        return a.first->AlignOrder() < b.first->AlignOrder();
    });
    ClientsInLayout().insert(client);
    // The area left: a control keeps its own height (top, bottom) or width
    // (left, right) even where the area is too small for it.
    const QRect contents = client->contentsRect();
    int left = contents.left(), top = contents.top();
    int right = left + contents.width(), bottom = top + contents.height();
    for (const auto& [control, widget] : aligned) {
        const int width = std::max(0, right - left);
        const int height = std::max(0, bottom - top);
        switch (control->Align()) {
        case 1:
            widget->setGeometry(left, top, width, widget->height());
            top += widget->height();
            break;
        case 2:
            widget->setGeometry(left, bottom - widget->height(), width, widget->height());
            bottom -= widget->height();
            break;
        case 3:
            widget->setGeometry(left, top, widget->width(), height);
            left += widget->width();
            break;
        case 4:
            widget->setGeometry(right - widget->width(), top, widget->width(), height);
            right -= widget->width();
            break;
        default:
            widget->setGeometry(left, top, width, height);
            break;
        }
    }
    ClientsInLayout().remove(client);
}

void ControlChanged(TScriptControl& control) {
    QWidget* widget = control.Widget();
    if (!widget) return;
    TAlignWatcher& watcher = TAlignWatcher::Instance();
    if (control.Align() != 0) watcher.Watch(widget);
    QWidget* client = widget->isWindow() ? nullptr : widget->parentWidget();
    if (!client) return;
    watcher.Watch(client);
    Realign(client);
}

} // namespace ControlAlign
