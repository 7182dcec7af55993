// Tool bar definitions.
#include "gui/ToolbarDef.h"

#include <algorithm>

TToolbarDef::~TToolbarDef() {
    Items.clear();
    delete Control.data();
}

bool TToolbarDef::RemoveItem(TCommandInstance* instance) {
    auto it = std::find_if(Items.begin(), Items.end(), [instance](const auto& held) { return held.get() == instance; });
    if (it == Items.end()) return false;
    Items.erase(it);
    return true;
}

void TToolbarDef::DropOrphans() {
    std::erase_if(Items, [](const auto& held) { return held->Command == nullptr; });
}

QString StrippedComponentName(const QString& name) {
    QString stripped;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) stripped.append(c);
    }
    return stripped;
}
