/*
 * Browses the Password table in company order in a paged list whose rows are BrowsePasswordQueue
 * entries filled from the record buffer PAS. The controller owns the list, a locator on the
 * company field, a column sort header and a column auto-sizer, and sets them up across the frame's
 * hooks in order: tables and view before opening, then sort order, locator and fields after the
 * font, saved list formats after the style, and sizer and header after help; closeOwnComponents
 * shuts them down. Events reach the header and the sizer before the frame. Insert, Change and
 * Delete run the record form on this thread through RunUpdate, and Print hands the highlighted
 * record id to a report thread.
 */
#include "app/browsepassword.h"

#include "app/frames.h"
#include "app/procedureframe.h"
#include "app/updatepassword.h"
#include "app/windowprocedure.h"
#include "data/dictionary.h"
#include "data/passwordrecord.h"
#include "data/programglobals.h"
#include "data/threadfiles.h"
#include "platform/framework/browselist.h"
#include "platform/framework/browsepasswordview.h"
#include "platform/framework/columnautosizer.h"
#include "platform/framework/columnsortheader.h"
#include "platform/framework/entrylocator.h"
#include "platform/framework/listformatstore.h"
#include "platform/runtime/binding.h"
#include "platform/runtime/eventloop.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/queue.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windowoperations.h"
#include "windows/browsepassword_ui.h"

#include <optional>
#include <tuple>

namespace {

// This is the starting target of Printsingle2Procedure: a report thread started from Print before
// another procedure is assigned ends at once.
void noReportYet() {}

// Stack size asked of StartThread for the report's thread.
constexpr int PrintStackSize = 25000;
// The control an image companion of the list would have.
constexpr int ListCompanion = BrowsePassword_ui::BROWSE_1 + 1000;

struct BrowsePasswordQueue
{
    // Unpadded: a long list shares the values as read instead of padding a copy of each.
    CString<41> COMPANY;
    CString<41> PRODUCT;
    CString<21> VERSION;
    LONG DATE = 0;
    LONG RECORDID = 0;
    BYTE MARK = 0;
    // Up to 1024 characters; kept unpadded, as a padded one would cost 2 KB for every row.
    QString VIEWPOSITION;

    // Names every row member in declaration order; no field added here fills MARK, and
    // VIEWPOSITION is handed to the list's Init.
    static constexpr auto queueFields =
        std::tuple{&BrowsePasswordQueue::COMPANY,     &BrowsePasswordQueue::PRODUCT,  &BrowsePasswordQueue::VERSION,
                   &BrowsePasswordQueue::DATE,        &BrowsePasswordQueue::RECORDID, &BrowsePasswordQueue::MARK,
                   &BrowsePasswordQueue::VIEWPOSITION};
};

// The thread's list-format store: made by the first browse on the thread, gone with the thread.
ListFormatStore& BrowsePasswordFormats()
{
    thread_local std::optional<ListFormatStore> store;
    // The store is made only on the first call on a thread; later browses on that thread reuse it,
    // and Shutdown at close leaves the object in place.
    if (!store) {
        store.emplace();
    }
    return *store;
}

class BrowsePasswordController;

class BrowsePasswordList : public BrowseList
{
public:
    BrowsePasswordList(BrowsePasswordController& controller);
    void FetchPage(int direction) override { BrowseList::FetchPage(direction); }
    int SetSort(int order) override;
    void RefreshControls() override;

    Queue<BrowsePasswordQueue> Q;

private:
    BrowsePasswordController& m_owner;
};

class BrowsePasswordSortHeader : public ColumnSortHeader
{
public:
    BrowsePasswordSortHeader(BrowsePasswordList& list, EntryLocator& locator) : m_list(list), m_locator(locator) {}
    void ApplySortExpression(const QString& expression) override;

private:
    BrowsePasswordList& m_list;
    EntryLocator& m_locator;
};

class BrowsePasswordController : public FrameController
{
public:
    // The header keeps references to m_list and m_locator, which are declared before it and so are
    // built first.
    BrowsePasswordController(Window window, const FrameValues& values)
        : FrameController(std::move(window), values), m_list(*this), m_sortHeader(m_list, m_locator)
    {
        m_list.USEPOPUP = 1;
        m_list.EDITVIAPOPUP = 1;
    }

    int RunUpdate(int number, int request) override;
    void RegisterAlertKeys() override;
    int HandleAccepted() override;
    int HandleEvent() override;

    BYTE BrowseSortNumber = 0;
    BrowsePasswordSortHeader& sortHeader() { return m_sortHeader; }

protected:
    int setUpBeforeOpening() override;
    void setUpAfterOpening() override;
    void setUpAfterFont() override;
    void setUpAfterStyle() override;
    void setUpAfterHelp() override;
    void closeOwnComponents() override;

private:
    BrowsePasswordList m_list;
    EntryLocator m_locator;
    BrowsePasswordSortHeader m_sortHeader;
    ColumnAutoSizer m_autoSizer;
    bool m_usernamesOpened = false;
};

BrowsePasswordList::BrowsePasswordList(BrowsePasswordController& controller)
    : BrowseList(controller), m_owner(controller)
{}

// The header is told only when the order really changes. The first call after opening finds
// BrowseSortNumber at 0: e.g. order 1 gives SortChanged, then the header's saved sort is restored.
// The number is set before RestoreSort, so a SetSort reached from inside it finds a non-zero
// number and restores nothing more.
int BrowsePasswordList::SetSort(int order)
{
    const int changed = BrowseList::SetSort(order);
    if (order != m_owner.BrowseSortNumber) {
        m_owner.sortHeader().SortChanged();
    }
    if (m_owner.BrowseSortNumber == 0) {
        m_owner.BrowseSortNumber = BYTE(order);
        m_owner.sortHeader().RestoreSort();
    }
    m_owner.BrowseSortNumber = BYTE(order);
    return changed;
}

void BrowsePasswordList::RefreshControls()
{
    // The companion follows the list's Hide value, which is written only when the two differ.
    BrowseList::RefreshControls();
    const QString hidden = GetProperty(listControl(), Prop::Hide);
    if (hidden != GetProperty(ListCompanion, Prop::Hide)) {
        SetProperty(ListCompanion, Prop::Hide, hidden);
    }
}

void BrowsePasswordSortHeader::ApplySortExpression(const QString& expression)
{
    // An empty expression drops the dynamic sort: the locator goes back to its free element and
    // the key order is applied again.
    if (expression.isEmpty()) {
        m_locator.USEFREEELEMENTONLY = 1;
        m_list.ClearDynamicSort();
        m_list.ReapplySort(1);
        return;
    }
    m_list.SetDynamicSort(expression, &m_locator);
    m_list.ResetLocator();
    m_list.ResetAndRefresh();
}

int BrowsePasswordController::setUpBeforeOpening()
{
    // A non-zero answer from the frame leaves every table unopened and is passed on.
    if (const int result = FrameController::setUpBeforeOpening(); result != 0) {
        return result;
    }
    // The form runs on this thread and reads both tables directly.
    m_usernamesOpened = RelateUsernames->Open() == ErrorLevel::Benign;
    // The usernames open above is remembered only when Benign, so closeOwnComponents closes just
    // what this browse opened; a failed open does not stop the browse.
    AccessPasslist->UseFile(FileUsage::OpenNow);
    BrowsePasswordView& view = BrowsePasswordView::forThread();
    view.attach(AccessPassword->FILE);
    view.setFields({"COMPANY", "PRODUCT", "VERSION", "DATE", "RECORDID"});
    // The list reads through the thread's view of the Password file and keeps its page position in
    // each row's VIEWPOSITION.
    m_list.Init(view, m_list.Q, RelatePassword, BrowsePassword_ui::BROWSE_1, &BrowsePasswordQueue::VIEWPOSITION);
    m_list.INSERTCONTROL = BrowsePassword_ui::INSERT_2;
    m_list.CHANGECONTROL = BrowsePassword_ui::CHANGE_2;
    m_list.DELETECONTROL = BrowsePassword_ui::DELETE_2;
    return 0;
}

void BrowsePasswordController::setUpAfterOpening()
{
    SetProperty(BrowsePassword_ui::BROWSE_1, Prop::LineHeight, 0);
    Bind(BrowsePassword_ui::PAS_COMPANY, PAS.COMPANY);
}

void BrowsePasswordController::setUpAfterFont()
{
    m_list.FILELOADED = 1;
    m_list.AddSortOrder(QStringLiteral("PAS:COMPANYKEY"));
    m_list.AddLocator(&m_locator);
    m_locator.Init(BrowsePassword_ui::PAS_COMPANY, PAS.COMPANY, QStringLiteral("PAS:COMPANY"), 1, &m_list);
    m_locator.FLOATRIGHT = 1;
    // Each row copies these record fields into its members in this order; DATE and RECORDID are
    // copied as numbers.
    m_list.AddStringField(&BrowsePasswordQueue::COMPANY, PAS.COMPANY, QStringLiteral("PAS:COMPANY"));
    m_list.AddStringField(&BrowsePasswordQueue::PRODUCT, PAS.PRODUCT, QStringLiteral("PAS:PRODUCT"));
    m_list.AddStringField(&BrowsePasswordQueue::VERSION, PAS.VERSION, QStringLiteral("PAS:VERSION"));
    m_list.AddLongField(&BrowsePasswordQueue::DATE, PAS.DATE, QStringLiteral("PAS:DATE"));
    m_list.AddLongField(&BrowsePasswordQueue::RECORDID, PAS.RECORDID, QStringLiteral("PAS:RECORDID"));
}

void BrowsePasswordController::setUpAfterStyle()
{
    m_list.ASKPROCEDURE = 1;
    ListFormatStore& formats = BrowsePasswordFormats();
    // Formats are saved under the procedure's name in password.INI, the same file the sort header
    // is set up with.
    formats.SAVEFORMAT = 1;
    formats.Init(values().procedure, QStringLiteral("password"), BrowsePassword_ui::BROWSE_1, m_list.Q,
                 ThreadFile(DictionaryFile::Formats));
    formats.SetUp(QStringLiteral(".\\password.INI"));
}

void BrowsePasswordController::setUpAfterHelp()
{
    m_autoSizer.Init();
    m_autoSizer.SetList(BrowsePassword_ui::BROWSE_1, m_list.Q);
    m_sortHeader.Init(m_list, BrowsePassword_ui::BROWSE_1, BrowsePasswordView::forThread());
    m_sortHeader.SetUp(values().procedure, QStringLiteral(".\\password.INI"));
}

void BrowsePasswordController::RegisterAlertKeys()
{
    FrameController::RegisterAlertKeys();
    m_sortHeader.RegisterAlertKeys();
}

void BrowsePasswordController::closeOwnComponents()
{
    if (m_usernamesOpened) {
        RelateUsernames->Close();
        m_usernamesOpened = false;
    }
    // The header, the format store and the sizer are shut down whether or not the usernames table
    // was opened.
    m_sortHeader.Shutdown();
    BrowsePasswordFormats().Shutdown();
    m_autoSizer.Shutdown();
}

int BrowsePasswordController::RunUpdate(int number, int request)
{
    // The update number goes only to the frame; the request reaches UpdatePassword in
    // ThreadRequest, and its answer comes back in ThreadResponse.
    FrameController::RunUpdate(number, request);
    ThreadRequest = BYTE(request);
    UpdatePassword();
    return ThreadResponse;
}

int BrowsePasswordController::HandleEvent()
{
    // An event claimed by the header or the sizer ends here with Notify and never reaches the
    // frame; the header is asked first.
    if (m_sortHeader.HandleEvent() != 0 || m_autoSizer.HandleEvent() != 0) {
        return ErrorLevel::Notify;
    }
    return FrameController::HandleEvent();
}

int BrowsePasswordController::HandleAccepted()
{
    const int result = FrameController::HandleAccepted();
    if (AcceptedControl() == BrowsePassword_ui::PRINT) {
        // Nothing to print without a highlighted entry: the record buffer would hold a stale one.
        if (m_list.selectedRow() == 0) {
            return result;
        }
        UpdateFromScreen();
        StartThread(Printsingle2Procedure, PrintStackSize);
        Refresh(0);
        // Seen by the report: a started thread runs only once this one next waits for events.
        GLO.PRINTRECORDID = PAS.RECORDID;
    }
    return result;
}

} // namespace

// Print starts whatever this points to at that moment.
void (*Printsingle2Procedure)() = noReportYet;

void BrowsePassword()
{
    RunWindowProcedure<BrowsePasswordController>(frames::BrowsePassword);
}
