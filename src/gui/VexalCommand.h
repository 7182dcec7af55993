#pragma once
// The command objects of the command framework. A command knows its caption,
// its number, its category and glyph and how to execute itself on the bound
// drawing control; every placement of it on a bar or in a menu is a
// TCommandInstance. What a placement shows is drawn by its views (a bar
// control, a menu item): a command pushes its state to them with UpdateState.

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class TCadInterface;
class TCommandInstance;
class TEventItem;
class TGroupList;
class TVexal;
class TVexalCommand;

// Something that shows one placement of a command: a bar control or a menu
// item. A view that goes away first clears its reference in the instance;
// an instance that goes away first forgets the view.
class TInstanceView {
public:
    TInstanceView() = default;
    TInstanceView(const TInstanceView&) = delete;
    TInstanceView& operator=(const TInstanceView&) = delete;
    virtual ~TInstanceView();

    // Shows the command's enabled state and value.
    virtual void ShowState(const TVexalCommand& command) = 0;

    TCommandInstance* Instance() const { return FInstance; }

private:
    friend class TCommandInstance;
    TCommandInstance* FInstance = nullptr;
};

// One placement of a command.
class TCommandInstance {
public:
    TCommandInstance(TVexalCommand* command, const QImage& glyph, const QString& caption);
    TCommandInstance(const TCommandInstance&) = delete;
    TCommandInstance& operator=(const TCommandInstance&) = delete;
    // Frees the control and separator, forgets the menu item and leaves the
    // command's Instances.
    ~TCommandInstance();

    TVexalCommand* Command = nullptr;
    QImage Glyph; // own copy; null for none
    QString Caption;
    bool BeginGroup = false;
    bool CustomGlyph = false;
    // Held by a list's Items: the list frees it, not the command.
    bool OwnedByList = false;

    TInstanceView* Control() const { return FControl; }
    TInstanceView* Separator() const { return FSeparator; }
    TInstanceView* MenuItem() const { return FMenuItem; }
    // The instance owns its control and separator; the menu item belongs to
    // its menu and only reports its end.
    void SetControl(std::unique_ptr<TInstanceView> control);
    void SetSeparator(std::unique_ptr<TInstanceView> separator);
    void SetMenuItem(TInstanceView* item);
    // Called by a view that goes away.
    void ViewDestroyed(TInstanceView* view);
    // Pushes the command's state to the views.
    void ShowState();

private:
    void Attach(TInstanceView* view);

    TInstanceView* FControl = nullptr;
    TInstanceView* FSeparator = nullptr;
    TInstanceView* FMenuItem = nullptr;
    // Set while the destructor frees the owned views.
    bool FDestroying = false;
};

// A radio group of commands.
class TGroupList {
public:
    TGroupList(TCadInterface* owner, const QString& name);
    TGroupList(const TGroupList&) = delete;
    TGroupList& operator=(const TGroupList&) = delete;
    ~TGroupList();

    QString Name;
    int EventID = 0;
    TEventItem* EventItem = nullptr;
    TVexal* CadControl = nullptr;
    std::vector<TVexalCommand*> Members;

    void Unsubscribe();

private:
    TCadInterface* FOwner = nullptr;
};

// A list member read from a layout file before the commands exist.
struct TTempRecord {
    QString CommandCaption;
    QString Caption;
    bool BeginGroup = false;
    bool HasGlyph = false;
    bool CustomGlyph = false;
    QImage Glyph;
};

class TVexalCommand {
public:
    TVexalCommand();
    TVexalCommand(const TVexalCommand&) = delete;
    TVexalCommand& operator=(const TVexalCommand&) = delete;
    // Frees the instances and leaves the state channel and the group.
    virtual ~TVexalCommand();

    // The registered class name.
    virtual QString ClassName() const { return QStringLiteral("TVexalCommand"); }

    QString Caption;
    std::int32_t CommandID = 0;
    std::int32_t Category = -1;
    QImage Glyph;
    std::vector<TCommandInstance*> Instances;
    TVexal* CadControl = nullptr;
    TCadInterface* CadInterface = nullptr;
    TGroupList* GroupList = nullptr;
    bool UserDefined = false;
    std::int32_t EventID = 0;
    TEventItem* EventItem = nullptr;
    bool Listening = true;
    bool AllowInMenu = true;
    std::int32_t Tag = 0;
    bool Enabled = true;

    // Called once the interface has set the fields of a new command.
    virtual void Create() {}
    // Pushes Enabled and the value to every instance.
    virtual void UpdateState();
    // Sender: the placement that was used, or none.
    virtual void Execute(TCommandInstance* sender);
    virtual void MouseEnter(TCommandInstance* /*sender*/) {}
    virtual void MouseLeave(TCommandInstance* /*sender*/) {}
    // A new placement with the command's glyph and caption.
    virtual TCommandInstance* CreateInstance();

    // A state channel reported (Numval, StrVal, DblVal): takes the value.
    virtual void TakeEventValue(int /*numVal*/, const QString& /*strVal*/, double /*dblVal*/) {}

    // Removes the placement from Instances without freeing it.
    void ForgetInstance(TCommandInstance* instance);
    // Leaves the state channel of the bound control.
    void Unsubscribe();

protected:
    // Marks this command active in its group and the others inactive.
    void RadioUpdate();
    // Hands the command number to the control (through the interface's
    // send hook); false without a control.
    bool Send(int id);
    // Sets the control's command parameter and sends the command number,
    // deaf meanwhile to the state the control publishes in answer (the
    // command already holds it). Nothing without a control.
    template <typename TSetParameter> void SendWithParameter(TSetParameter setParameter) {
        if (!CadControl) return;
        Listening = false;
        setParameter(*CadControl);
        Send(CommandID);
        Listening = true;
    }
};

// Sets a tool on the control; Active while that tool is the control's.
class TToolCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TToolCommand"); }
    bool Active = false;
    std::uint8_t ToolKind = 0;
    QString ToolClass;
    void Execute(TCommandInstance* sender) override;
};

// The colour palette's cells (column by column, top to bottom) and markers.
namespace PaletteColor {
constexpr std::int32_t LayerDefault = -255;
constexpr std::int32_t MoreColors = -500;
} // namespace PaletteColor

class TVXColorCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXColorCommand"); }
    std::int32_t Color = PaletteColor::LayerDefault;
    // The palette cell checked last; −1 none (the palette is made on first use).
    int PopUpIndex = -1;
    bool PopUpMade = false;
    // Shows the palette; the pick goes to PickColor.
    void Execute(TCommandInstance* sender) override;
    // The user picked a palette value: −500 asks the colour dialog first.
    void PickColor(std::int32_t value);
    void TakeEventValue(int numVal, const QString& strVal, double dblVal) override;
};

class TVXToggleCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXToggleCommand"); }
    bool State = false;
    void Execute(TCommandInstance* sender) override;
    void TakeEventValue(int numVal, const QString& strVal, double dblVal) override;
};

class TVXFileNameCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXFileNameCommand"); }
    QString FileName;
    void Execute(TCommandInstance* sender) override;
};

class TVXOptionsCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXOptionsCommand"); }
    std::vector<QImage> OptionGlyphs;
    QStringList Options;
    std::uint8_t ItemIndex = 0;
    bool PopUpMade = false;
    std::int32_t GlyphWidth = 16;
    bool ShowCaptions = false;
    // Shows the options; the pick goes to ChooseOption.
    void Execute(TCommandInstance* sender) override;
    void ChooseOption(int index);
    void TakeEventValue(int numVal, const QString& strVal, double dblVal) override;
};

class TInfoCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TInfoCommand"); }
    QString Text;
    void Execute(TCommandInstance* /*sender*/) override {}
    void TakeEventValue(int numVal, const QString& strVal, double dblVal) override;
};

class TEditCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TEditCommand"); }
    QStringList History;
    std::int32_t HistoryIndex = 0;
    QString Text;
    // Enter in the edit: records and runs the line; false when the drawing
    // refused it (unknown command, wrong parameters).
    bool Enter(const QString& text);
    // Up brings back the line typed before the one shown, Down the one
    // after it (after the newest an empty line); they return the text to show.
    QString KeyUp();
    QString KeyDown();
};

// Base of the style combos; never created itself.
class TStyleCommand : public TVexalCommand {
public:
    std::uint8_t ItemIndex = 0;
    // The combo chose an entry.
    void Choose(int index);
    void TakeEventValue(int numVal, const QString& strVal, double dblVal) override;
};

class TVXBrushStyleCommand : public TStyleCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXBrushStyleCommand"); }
};
class TVXPenStyleCommand : public TStyleCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXPenStyleCommand"); }
};
class TVXRowStyleCommand : public TStyleCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXRowStyleCommand"); }
};
class TVXPenWidthCommand : public TStyleCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXPenWidthCommand"); }
};

class TVXFontNameCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXFontNameCommand"); }
    QString FontName;
    void Create() override { AllowInMenu = false; }
    void Choose(const QString& fontName);
    void TakeEventValue(int numVal, const QString& strVal, double dblVal) override;
};

class TVXTextSizeCommand : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TVXTextSizeCommand"); }
    double TextSize = 0;
    void Create() override { AllowInMenu = false; }
    // The combo's text read as a number; text that is no number is ignored.
    void Choose(const QString& text);
    void TakeEventValue(int numVal, const QString& strVal, double dblVal) override;
};

// A list of commands shown as a menu or drop-down.
class TCommandList : public TVexalCommand {
public:
    QString ClassName() const override { return QStringLiteral("TCommandList"); }
    ~TCommandList() override;
    std::vector<TVexalCommand*> Commands;
    // One instance per member, owned by the list.
    std::vector<std::unique_ptr<TCommandInstance>> Items;
    std::vector<TTempRecord> PendingItems;
    // Shows the list's menu.
    void Execute(TCommandInstance* sender) override;
    // Removes a member with its instance; false when it is none.
    bool RemoveMember(TVexalCommand* command);
};
