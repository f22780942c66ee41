#pragma once
// Turns ordinary controls of one window into links to web pages, mail addresses and files: the link
// colours and styles, the hover look, the hand cursor, launching through the desktop's opener, and
// links in list columns that follow their columns when these are rearranged.
//
// Calling order: set HANDCURSORTOUSE, Init once the window is open (it binds the manager to the
// thread's target window), register the links, RefreshItem(0), then TakeEvent on every event.
// Everything runs on the owning window's thread.

#include "platform/runtime/fixedtext.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/window.h"

#include <QString>
#include <array>
#include <memory>
#include <optional>

// One link: a control, or one column of a list.
struct LinkItem
{
    LONG CONTROL = 0;
    FixedText<4096> URL; // blank: read from the control when launched
    LONG NORMAL = 0;     // colour; for a list the text colour of its style, 0 = no style
    LONG BRIGHT = 0;     // colour under the mouse; for a list the hover style's colour
    LONG INACTIVECOLOR = 0;
    LONG STYLE = 0;  // list: the style its column shows (hover: STYLE + 1); others: a running number
    LONG COLUMN = 0; // list: the linked column, 1-based
    BYTE UNDERLINE = 0;
    LONG USEEVENT = 0;    // the event that launches besides Accepted; 0 or 1 = Accepted alone
    LONG WORKING = 0;     // hover: the row under the mouse for a list, else 1 while the mouse is over it
    BYTE HANDCURSOR = 0;  // list: hand cursor over the column
    LONG NORMALSTYLE = 0; // font styles of string-like links
    LONG BRIGHTSTYLE = 0;
    BYTE ACTIVE = 0;
    LONG USESTDACTION = 0; // entry, combo, text: the alert key added to the control (1 = left button)
};

// The format text a list column had when the snapshot was taken.
struct ColumnSnapshot
{
    LONG CONTROL = 0;
    FixedText<255> OLDFORMATCOL;
    LONG COLUMNNO = 0;
};

class HyperlinkManager
{
public:
    using ColumnNumbers = std::array<LONG, 64>;

    // Overlay regions of controls without mouse events of their own are numbered control + this.
    static constexpr int RegionOffset = 2800;
    static constexpr LONG UnderlineStyle = 0x2000;

    HyperlinkManager();
    HyperlinkManager(const HyperlinkManager&) = delete;
    HyperlinkManager& operator=(const HyperlinkManager&) = delete;
    virtual ~HyperlinkManager();

    virtual void AddItem(int control, std::optional<QString> url = {}, std::optional<LONG> normal = {},
                         std::optional<LONG> bright = {}, std::optional<LONG> style = {}, LONG stdAction = 0);
    // trackEvent: the event on which TrackMouse follows the mouse. flags bit 0: leave the window's
    // buffering alone.
    virtual void Init(std::optional<LONG> trackEvent = {}, BYTE flags = 0);
    virtual void TrackMouse();
    virtual void RefreshItem(int control);
    // maxLength -1: chosen by the system's version; below 1 otherwise: no limit.
    virtual void RunURL(std::optional<int> control = {}, LONG maxLength = 0);
    // Hook: the row under the mouse in a linked list column changed; style is the one that belongs
    // to the cell's new state.
    virtual void ItemLeft(int control, LONG column, LONG row, LONG style);
    virtual void TakeEvent();
    // Hook: the target of a clicked list cell. The manager has none of its own.
    virtual QString GetListCellURL(int control, const QString& column, std::optional<QString> text1 = {},
                                   std::optional<QString> text2 = {});
    virtual void SetURL(int control, std::optional<QString> url = {});
    // style 0: an HTML anchor; 1: in quotation marks; others: bare. text is not used.
    virtual QString FormatLink(const QString& url, const QString& text, LONG style);
    // Answers 0 when every pair had its link to move, else 2.
    virtual LONG RemapListColumns(int list, const ColumnNumbers* oldColumns = nullptr,
                                  const ColumnNumbers* newColumns = nullptr);
    virtual void SetControlProperties(int control, std::optional<LONG> firstTime = {});
    // flags bit 1: empty the snapshot first; bit 0 or 1: every column a new entry; else by text.
    virtual void TrackListColumns(int list, std::optional<LONG> flags = {});
    virtual void AddLink(int control, std::optional<QString> url = {}, std::optional<LONG> normal = {},
                         std::optional<LONG> bright = {}, std::optional<LONG> normalStyle = {},
                         std::optional<LONG> brightStyle = {}, std::optional<LONG> spare = {});
    // 1 when a program is registered for the target (its command line then in OPENPROGRAM), else 0.
    virtual BYTE GetOpenProgram(const QString& url);
    // 1 when the control has a link; the new state shows at the next refresh.
    virtual BYTE SetActive(int control, BYTE flag);
    virtual void DebugLog(const QString& text);
    virtual QString TextBetween(const QString& text, const QString& delimiter);
    virtual void ShowError(LONG code, const QString& text, const QString& caption);

    std::unique_ptr<Queue<LinkItem>> ITEMQ; // in (CONTROL, COLUMN) order; its buffer is the current link
    CString<256> HYPERBROWSER;
    CString<256> HYPEREMAIL;
    LONG HANDCURSOR = 0; // the tracking event
    BYTE INITED = 0;
    FixedText<4096> URLTORUN;
    std::unique_ptr<Queue<ColumnSnapshot>> TRACKERQ;
    CString<256> OPENPROGRAM;
    BYTE CHECKURLS = 0;
    BYTE ENCODEEMAILS = 0;
    LONG LASTFIELDSELECTED = 0;
    FixedText<255> HANDCURSORTOUSE;
    LONG REGQUERYHANDLE = 0;
    CString<4096> REGSUBKEYNAME;
    LONG REGBUFFERSIZE = 0;
    CString<4096> PSZPATH;
    ULONG PSZBUFFER = 4096;
    LONG TVMODTEMPTYPE = 0;

protected:
    // The current link: the record last inserted into, read from or written back to ITEMQ.
    LinkItem& link() { return ITEMQ->buffer(); }

    // Properties of the owning window's controls, whichever window is the thread's target.
    QString property(int control, int prop, int index = 0) const;
    LONG number(int control, int prop, int index = 0) const;
    void setProperty(int control, int prop, const QString& value, int index = 0);
    void setProperty(int control, int prop, long long value, int index = 0);
    // TVMODTEMPTYPE = the control's type, which it also answers.
    LONG readType(int control);
    QString handCursor() const { return HANDCURSORTOUSE.clipped(); }

private:
    struct Remap;

    // Registration and display
    void clearItem(int control);
    void insertLink();
    void setHoverStyle();
    void showOverlaid(int control, bool firstTime);
    void refreshOneItem();
    void verifyItemURL();
    int findByControl(int control);

    // Events
    void reactToEachItem(int eventControl, int event);
    void reactToEvent(int eventControl, int event);
    void launchItem();
    void trackLink(int mouseX, int mouseY, bool& handSet, int& listToClear);
    void setWorking(int position, LONG row);

    // Registered programs
    void findDefaultPrograms();
    void findMailProgram();
    void resolveSystemDrive(bool reportFailure);
    int queryClassesRoot(const QString& keyName);
    QString readKey(const QString& keyName);

    // Launch
    void makeEmailURLSafe();
    void showShellError(int result, const QString& commandLine);

    // List columns
    void detectColumnMoves(int list, Remap& remap);
    bool moveLinkColumns(int list, Remap& remap);
    void logColumnStyle(int list, Remap& remap, int pair);
    int findListLink(int list, LONG column);
    bool columnExists(int list, int column) const;

    Window m_window; // the owning window, from Init
};
