// Execution and state of the command classes that carry a value.
#include "gui/CadInterface.h"
#include "gui/VexalCommand.h"

#include "document/Vexal.h"

#include <algorithm>
#include <cmath>

// --- tools ---

void TToolCommand::Execute(TCommandInstance* /*sender*/) {
    if (!CadControl) return;
    // The control reports the new tool at once; the command's own state is
    // set from the control afterwards.
    Listening = false;
    if (CadInterface && CadInterface->BeforeSend) CadInterface->BeforeSend(this, CommandID);
    CadControl->SetTool(ToolKind, ToolClass, 0);
    Listening = true;
    if (CadInterface) CadInterface->UpdateToolStates();
}

// --- colours ---

void TVXColorCommand::Execute(TCommandInstance* sender) {
    PopUpMade = true;
    PopUpIndex = ColorPalette::CellOf(Color);
    if (!CadInterface || !CadInterface->PopupChooser) return;
    const int cell = CadInterface->PopupChooser(this, sender);
    if (cell < 0 || cell >= ColorPalette::kCells) return;
    PickColor(ColorPalette::CellValue(cell));
}

void TVXColorCommand::PickColor(std::int32_t value) {
    if (value == PaletteColor::MoreColors) {
        // Never stored: the dialog's colour, or the unchanged one when cancelled.
        std::optional<std::int32_t> chosen;
        if (CadInterface && CadInterface->ColorDialog) chosen = CadInterface->ColorDialog(Color);
        value = chosen.value_or(Color);
    }
    PopUpIndex = ColorPalette::CellOf(value);
    Color = value;
    SendWithParameter([&](TVexal& control) { control.CurrentColor = value; });
    UpdateState();
}

void TVXColorCommand::TakeEventValue(int numVal, const QString& /*strVal*/, double /*dblVal*/) {
    Color = numVal;
    PopUpIndex = ColorPalette::CellOf(numVal);
}

// --- toggles ---

void TVXToggleCommand::Execute(TCommandInstance* /*sender*/) {
    State = !State;
    SendWithParameter([&](TVexal& control) { control.CurrentFlag = State ? 1 : 0; });
    UpdateState();
}

void TVXToggleCommand::TakeEventValue(int numVal, const QString& /*strVal*/, double /*dblVal*/) {
    State = numVal == 1;
}

// --- file names ---

void TVXFileNameCommand::Execute(TCommandInstance* /*sender*/) {
    if (!CadControl) return;
    CadControl->CurrentFileName = FileName;
    Send(CommandID);
    RadioUpdate();
}

// --- options ---

void TVXOptionsCommand::Execute(TCommandInstance* sender) {
    PopUpMade = true;
    if (!CadInterface || !CadInterface->PopupChooser) return;
    const int index = CadInterface->PopupChooser(this, sender);
    if (index < 0 || index >= Options.size()) return;
    ChooseOption(index);
}

void TVXOptionsCommand::ChooseOption(int index) {
    if (index < 0 || index > 255) return;
    ItemIndex = static_cast<std::uint8_t>(index);
    SendWithParameter([&](TVexal& control) { control.CurrentStyle = ItemIndex; });
    UpdateState();
}

void TVXOptionsCommand::TakeEventValue(int numVal, const QString& /*strVal*/, double /*dblVal*/) {
    // A value beyond a byte shows as the first option.
    ItemIndex = numVal >= 0 && numVal <= 255 ? static_cast<std::uint8_t>(numVal) : 0;
}

// --- texts ---

void TInfoCommand::TakeEventValue(int /*numVal*/, const QString& strVal, double /*dblVal*/) {
    Text = strVal;
}

bool TEditCommand::Enter(const QString& text) {
    Text = text;
    // Every line typed is kept (a line run again from the history is not
    // kept twice in a row); Up then starts from the newest.
    if (!Text.trimmed().isEmpty() && (History.isEmpty() || History.constLast() != Text)) History.append(Text);
    HistoryIndex = static_cast<std::int32_t>(History.size());
    SendWithParameter([&](TVexal& control) { control.CurrentString = Text; });
    const bool refused = CadControl && CommandID == 169 && CadControl->VerbalRefused();
    UpdateState();
    return !refused;
}

QString TEditCommand::KeyUp() {
    HistoryIndex = std::clamp<std::int32_t>(HistoryIndex, 0, static_cast<std::int32_t>(History.size()));
    if (HistoryIndex > 0) {
        --HistoryIndex;
        Text = History.at(HistoryIndex);
    }
    UpdateState();
    return Text;
}

QString TEditCommand::KeyDown() {
    const auto length = static_cast<std::int32_t>(History.size());
    HistoryIndex = std::clamp<std::int32_t>(HistoryIndex, 0, length);
    if (HistoryIndex < length - 1) {
        ++HistoryIndex;
        Text = History.at(HistoryIndex);
    } else if (HistoryIndex == length - 1) {
        // Past the newest line: an empty line again.
        HistoryIndex = length;
        Text.clear();
    }
    UpdateState();
    return Text;
}

// --- combos ---

void TStyleCommand::Choose(int index) {
    if (index < 0 || index > 255) return;
    ItemIndex = static_cast<std::uint8_t>(index);
    SendWithParameter([&](TVexal& control) { control.CurrentStyle = ItemIndex; });
    UpdateState();
}

void TStyleCommand::TakeEventValue(int numVal, const QString& /*strVal*/, double /*dblVal*/) {
    ItemIndex = numVal >= 0 && numVal <= 255 ? static_cast<std::uint8_t>(numVal) : 0;
}

void TVXFontNameCommand::Choose(const QString& fontName) {
    FontName = fontName;
    SendWithParameter([&](TVexal& control) { control.CurrentString = fontName; });
    UpdateState();
}

void TVXFontNameCommand::TakeEventValue(int /*numVal*/, const QString& strVal, double /*dblVal*/) {
    FontName = strVal;
}

void TVXTextSizeCommand::Choose(const QString& text) {
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(size)) return;
    TextSize = size;
    SendWithParameter([&](TVexal& control) { control.CurrentValue = size; });
    UpdateState();
}

void TVXTextSizeCommand::TakeEventValue(int /*numVal*/, const QString& /*strVal*/, double dblVal) {
    TextSize = dblVal;
}
