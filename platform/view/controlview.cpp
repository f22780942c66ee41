#include "platform/view/controlview.h"

#include "platform/runtime/color.h"
#include "platform/runtime/eventnumbers.h"
#include "platform/runtime/fontstyle.h"
#include "platform/runtime/keycode.h"
#include "platform/runtime/listformat.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/userinput.h"
#include "platform/runtime/windowdefinition.h"
#include "platform/runtime/windowmodel.h"
#include "platform/view/accessiblenames.h"
#include "platform/view/accessibleroles.h"
#include "platform/view/clientarea.h"
#include "platform/view/displayedvalueaccessible.h"
#include "platform/view/flatlistview.h"
#include "platform/view/imageloader.h"
#include "platform/view/listcelldelegate.h"
#include "platform/view/listrowsmodel.h"
#include "platform/view/memoedit.h"
#include "platform/view/optionradio.h"
#include "platform/view/picturescroller.h"
#include "platform/view/radiogroup.h"
#include "platform/view/radiokeys.h"
#include "platform/view/secretlineedit.h"
#include "platform/view/sheetwidget.h"
#include "platform/view/singlelinevalidator.h"
#include "platform/view/textfit.h"
#include "platform/view/textlink.h"
#include "platform/view/viewwindow.h"
#include "platform/view/wholeboxbutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <map>

namespace {

// The contrast ratio of two colours by their relative luminance: 1 (none) to 21.
double contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}

// A button face of the text's own hue, dark under light text and light under dark text. Only the enabled
// look is judged and changed: a disabled button keeps the desktop's own light face and grey text, and
// its face does not stay behind once it is enabled again.
void keepReadable(QWidget& button)
{
    QPalette palette = button.palette();
    const QColor text = palette.color(QPalette::Active, QPalette::ButtonText);
    if (contrast(text, palette.color(QPalette::Active, QPalette::Button)) >= 3.0) {
        return;
    }
    const float hue = std::max(0.0f, text.hslHueF());
    const QColor face = text.lightnessF() > 0.5f ? QColor::fromHslF(hue, text.hslSaturationF() * 0.6f, 0.22f)
                                                 : QColor::fromHslF(hue, text.hslSaturationF() * 0.3f, 0.92f);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Window, face);
    }
    button.setPalette(palette);
}

bool isLabelKind(int type)
{
    return type == SmartStringControl || type == StringControl || type == PromptControl;
}

bool isDropList(const WindowModel& model, int control)
{
    return model.controlType(control) == ListControl && NumberFromText(model.property(control, Prop::DropRows)) > 0;
}

// "@s40" allows 40 characters; other pictures limit nothing here (the runtime checks them on accept).
int pictureLength(const QString& picture)
{
    static const QRegularExpression text(QStringLiteral("^@[sS](\\d+)"));
    const auto match = text.match(picture);
    return match.hasMatch() ? match.captured(1).toInt() : 32767;
}

// A single '&' marks a mnemonic; "&&" is a literal ampersand.
QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove('&');
    text.replace(QChar(1), QChar('&'));
    return text;
}

} // namespace

ControlView::ControlView(ViewWindow& owner, int number, int type, QWidget* parent)
    : m_owner(owner), m_number(number), m_type(type)
{
    create(parent);
    if (m_widget) {
        m_widget->setObjectName(QStringLiteral("control%1").arg(number));
        m_widget->setProperty("runtimeControl", number);
        wire();
    }
}

ControlView::~ControlView()
{
    delete m_widget.data();
}

bool ControlView::canTakeFocus() const
{
    return m_widget && ((WindowModel::typeCanFocus(m_type) && m_type != SheetControl) || linkRegion() != 0);
}

// The region the program laid over a string to make it a link.
int ControlView::linkRegion() const
{
    const bool text = m_type == StringControl || m_type == PromptControl || m_type == SmartStringControl;
    return text ? NumberFromText(m_owner.model().property(m_number, Prop::LinkRegion)) : 0;
}

Qt::FocusPolicy ControlView::tabFocusPolicy() const
{
    if (m_type == RadioControl && !RadioGroup::isTabStop(m_owner.model(), m_number)) {
        return Qt::ClickFocus;
    }
    return Qt::StrongFocus;
}

void ControlView::create(QWidget* parent)
{
    const WindowModel& model = m_owner.model();
    QWidget* w = nullptr;
    switch (m_type) {
    case ImageControl:
        if (model.flag(m_number, Prop::Scrolls)) {
            w = new PictureScroller(parent);
            break;
        }
        [[fallthrough]];
    case SmartStringControl:
    case StringControl:
    case PromptControl: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        if (m_type == SmartStringControl) {
            DisplayedValueAccessible::markAsDisplayedValue(*label);
        }
        w = label;
        break;
    }
    case RegionControl:
        w = new QWidget(parent);
        MarkAsDecoration(*w); // an unseen hot spot: what it lies over is what a screen reader reads
        w->setMouseTracking(true);
        w->setAttribute(Qt::WA_NoSystemBackground);
        break;
    case LineControl:
    case BoxControl: {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(m_type == BoxControl ? QFrame::Box : QFrame::HLine);
        frame->setFrameShadow(m_type == BoxControl ? QFrame::Plain : QFrame::Sunken);
        w = frame;
        break;
    }
    case ProgressControl:
        w = new QProgressBar(parent);
        break;
    case EntryControl: {
        QLineEdit* edit = model.flag(m_number, Prop::Secret) ? new SecretLineEdit(parent) : new QLineEdit(parent);
        edit->setValidator(new SingleLineValidator(edit));
        w = edit;
        break;
    }
    case ButtonControl:
        if (m_owner.isInToolbar(m_number)) {
            auto* tool = new QToolButton(parent);
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            tool->setAutoRaise(true);
            tool->setFocusPolicy(Qt::NoFocus); // toolbar items take no focus
            w = tool;
        } else {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            w = button;
        }
        break;
    case OptionControl:
    case GroupControl:
        w = new QGroupBox(parent);
        break;
    case CheckControl:
        w = new WholeBoxButton<QCheckBox>(parent);
        break;
    case RadioControl:
        w = new OptionRadio(parent);
        break;
    case ListControl:
    case 270:
    case 271:
        if (isDropList(model, m_number)) {
            w = new QComboBox(parent);
        } else {
            auto* list = new FlatListView(parent);
            auto* rows = new ListRowsModel(list);
            rows->setIconSource([this](int number) {
                return ImageLoader::icon(m_owner.model().property(m_number, Prop::IconList, number));
            });
            list->setModel(rows);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setMouseTracking(true);
            list->viewport()->setMouseTracking(true);
            list->setItemDelegate(new ListCellDelegate(QFontMetrics(list->font()).height(), list));
            w = list;
        }
        break;
    case ComboControl: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setValidator(new SingleLineValidator(combo));
        w = combo;
        break;
    }
    case SpinControl: {
        auto* spin = new QSpinBox(parent);
        // A number typed outside the range becomes its nearest bound when the box is left, not the value
        // it had before, which would silently drop what was typed.
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        w = spin;
        break;
    }
    case TextControl:
    case RichTextControl:
        w = new MemoEdit(parent);
        break;
    case SheetControl: {
        auto* sheet = new SheetWidget(parent);
        sheet->setFocusPolicy(Qt::TabFocus);
        w = sheet;
        break;
    }
    default:
        break; // tabs live in their sheet; menus and the toolbar in the frame
    }
    m_widget = w;
}

void ControlView::wire()
{
    const int window = m_owner.id();
    const int control = m_number;
    ViewWindow* owner = &m_owner;
    auto refuse = [owner, control](const InputResult& result) {
        if (!result) {
            owner->applyControl(control); // what the model holds comes back
        }
    };
    QWidget* w = m_widget;
    w->installEventFilter(&m_owner);
    if (auto* list = dynamic_cast<FlatListView*>(w)) {
        // The mouse over the rows reaches the viewport, not the list itself.
        list->viewport()->setProperty("runtimeControl", control);
        list->viewport()->installEventFilter(&m_owner);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [=](const QString& text) { refuse(UserInput::type(window, control, text)); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, text,
                         [=] { refuse(UserInput::type(window, control, text->toPlainText())); });
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        QObject::connect(check, &QCheckBox::clicked, check,
                         [=](bool on) { refuse(UserInput::tick(window, control, on)); });
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QObject::connect(radio, &QRadioButton::clicked, radio,
                         [=] { refuse(UserInput::selectRadio(window, control)); });
        radio->installEventFilter(new RadioKeys(m_owner, control, radio));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [=] { refuse(UserInput::accept(window, control)); });
    } else if (auto* list = dynamic_cast<FlatListView*>(w)) {
        QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                         [=](const QModelIndex& current) {
                             if (current.isValid()) {
                                 refuse(UserInput::selectRow(window, control, current.row() + 1));
                             }
                         });
        // The list's own clicks may take the highlight away (a click below the rows, a Ctrl+click on the
        // highlighted row) while the program keeps its row: it comes back at once.
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list, [=] {
            if (!list->selectionModel()->hasSelection()) {
                if (ControlView* view = owner->controlView(control)) {
                    view->showSelectedRow(*list);
                }
            }
        });
        QObject::connect(list, &FlatListView::doubleClicked, list, [=] {
            UserInput::pressKey(window, KeyCodeFromMouse(Qt::LeftButton, true, QApplication::keyboardModifiers()));
        });
        // A right click goes to the program as a key: it may be the list's alert key (its popup menu).
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(list, &FlatListView::customContextMenuRequested, list, [=] {
            UserInput::pressKey(window, KeyCodeFromMouse(Qt::RightButton, false, QApplication::keyboardModifiers()));
        });
        QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, list, [=](int column) {
            // A click on a header: the mouse event in the middle of that column as designed (the program finds
            // its columns by their designed widths, whatever the list shows), in window pixels.
            QHeaderView* header = list->horizontalHeader();
            const QPoint at(list->designedColumnPosition(column) + std::max(1, list->designedColumnWidth(column) / 2),
                            header->height() / 2);
            const QPoint inWindow = header->viewport()->mapTo(owner->client(), at);
            UserInput::mouse(window, control, Event::MouseUp, inWindow.x(), inWindow.y());
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable()) {
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                             [=](const QString& typed) { refuse(UserInput::type(window, control, typed)); });
            // A choice from the drop-down list is accepted at once.
            QObject::connect(combo, &QComboBox::activated, combo,
                             [=](int index) { refuse(UserInput::selectRow(window, control, index + 1)); });
        } else {
            QObject::connect(combo, &QComboBox::activated, combo, [=](int index) {
                refuse(UserInput::selectRow(window, control, index + 1));
                UserInput::accept(window, control);
            });
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        QObject::connect(spin, &QSpinBox::valueChanged, spin,
                         [=] { refuse(UserInput::type(window, control, spin->text())); });
    } else if (auto* sheet = qobject_cast<QTabWidget*>(w)) {
        QObject::connect(sheet, &QTabWidget::currentChanged, sheet, [=](int index) {
            const int tab = owner->controlView(control) ? owner->controlView(control)->tabAt(index) : 0;
            if (tab) {
                refuse(UserInput::selectTab(window, tab));
            }
        });
    }
}

QString ControlView::text(int property) const
{
    return m_owner.model().property(m_number, property);
}

void ControlView::apply()
{
    if (!m_widget) {
        return;
    }
    const QSignalBlocker blocker(m_widget.data());
    applyLook();
    applyText();
    applyState();
    if (m_type == SheetControl) {
        applyTabs();
    }
    m_widget->setEnabled(m_owner.isControlEnabled(m_number));
    if (!m_owner.isInToolbar(m_number)) {
        const QRect place = m_owner.controlRect(m_number);
        FitText(*m_widget, designedFont(), place.width());
        m_widget->setGeometry(place);
        m_widget->setVisible(m_owner.isControlShown(m_number));
    }
    if (m_type == ImageControl) {
        backControl();
    }
}

// The control's font. Toolbar items keep theirs when the window's font changes (the default font
// reaches the windows' controls, not the toolbar): their own attributes lie over the toolbar's font,
// not over the window's, whose size or style the default font may have changed.
QFont ControlView::designedFont() const
{
    const WindowModel& model = m_owner.model();
    const QWidget* widget = m_widget;
    if (m_owner.isInToolbar(m_number) && widget && widget->parentWidget()) {
        return model.controlFont(m_number, widget->parentWidget()->font());
    }
    return model.controlFont(m_number);
}

// The picture that forms a button's face is the control numbered 1000 above the button.
bool ControlView::hasPictureBehind() const
{
    const ControlView* picture = m_owner.controlView(m_number + CompanionOffset);
    return picture && picture->type() == ImageControl && picture->widget();
}

// A button's picture lies right beneath its button, above whatever the button lies on (a sheet
// paints over what is beneath it), and the button, now backed, drops its own face.
void ControlView::backControl()
{
    ControlView* backed = m_owner.controlView(m_number - CompanionOffset);
    QWidget* widget = m_widget;
    QWidget* backing = backed ? backed->widget() : nullptr;
    if (widget && backing) {
        MarkAsDecoration(*widget); // the button says what it does; its face says nothing more
    }
    if (!widget || !backing || backing->parentWidget() != widget->parentWidget()) {
        return;
    }
    widget->stackUnder(backing);
    if (backed->type() == ButtonControl) {
        m_owner.applyControl(m_number - CompanionOffset);
    }
}

void ControlView::applyText()
{
    const QString caption = text(Prop::Text);
    const QString screen = text(Prop::ScreenText);
    QWidget* w = m_widget;
    if (auto* scroller = dynamic_cast<PictureScroller*>(w)) {
        scroller->setPicture(ImageLoader::image(caption, m_owner.paletteColours()));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (m_type == ImageControl) {
            const QImage image = ImageLoader::image(caption, m_owner.paletteColours());
            label->setPixmap(QPixmap::fromImage(image));
            label->setScaledContents(!image.isNull() && image.size() != label->size());
        } else {
            // A prompt with a control after it carries the mnemonic; elsewhere '&' has no meaning.
            const QString before = label->text();
            label->setText(m_type == PromptControl && !label->buddy() ? withoutMnemonic(screen) : screen);
            DisplayedValueAccessible::textChanged(*label, before);
            TextLink::mark(*label, m_owner.id(), linkRegion());
        }
        label->setAlignment(m_owner.textAlignment(m_number) | Qt::AlignVCenter);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (!edit->hasFocus() || edit->text() != screen) {
            if (edit->text() != screen) {
                edit->setText(screen);
            }
        }
        edit->setMaxLength(pictureLength(text(Prop::Picture)));
    } else if (auto* memo = dynamic_cast<MemoEdit*>(w)) {
        memo->setMaxLength(NumberFromText(text(Prop::MaxLength)));
        memo->showText(screen);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Blanks around a radio's or a box's text would only shift it off the ones above and below.
        const bool beside = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
        button->setText(beside ? caption.trimmed() : caption);
        const QIcon icon = ImageLoader::icon(text(Prop::Icon));
        button->setIcon(icon);
        if (!icon.isNull()) {
            const int side = std::max(16, std::min(m_owner.controlRect(m_number).height() - 6, 32));
            button->setIconSize(QSize(side, side));
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(caption);
        group->setFlat(caption.isEmpty());
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->isEditable() && combo->currentText() != screen) {
            combo->setEditText(screen);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        spin->setRange(NumberFromText(text(Prop::RangeLow)), NumberFromText(text(Prop::RangeHigh)));
        spin->setSingleStep(std::max(1, NumberFromText(text(Prop::Step))));
        spin->setValue(NumberFromText(screen));
    } else if (auto* progress = qobject_cast<QProgressBar*>(w)) {
        const int low = NumberFromText(text(Prop::RangeLow));
        const int high = NumberFromText(text(Prop::RangeHigh));
        progress->setRange(low, high > low ? high : low + 100);
        progress->setValue(std::clamp(NumberFromText(screen), progress->minimum(), progress->maximum()));
        progress->setTextVisible(false);
    }
}

void ControlView::applyState()
{
    const WindowModel& model = m_owner.model();
    QWidget* w = m_widget;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QLineEdit::EchoMode echo = model.flag(m_number, Prop::Password) ? QLineEdit::Password : QLineEdit::Normal;
        if (edit->echoMode() != echo) {
            edit->setEchoMode(echo);
            // A screen reader that met the entry before learns that it now holds password text.
            QAccessible::State changed;
            changed.passwordEdit = true;
            QAccessibleStateChangeEvent event(edit, changed);
            QAccessible::updateAccessibility(&event);
        }
        edit->setReadOnly(model.flag(m_number, Prop::ReadOnly));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setReadOnly(model.flag(m_number, Prop::ReadOnly));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(model.flag(m_number, Prop::Checked));
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        const int option = NumberFromText(model.property(m_number, Prop::Parent));
        MarkOptionOf(*radio, model.controlType(option) == OptionControl ? option : 0);
        radio->setChecked(NumberFromText(model.property(option, Prop::Selected)) == m_number);
        if (radio->focusPolicy() != Qt::NoFocus) {
            radio->setFocusPolicy(tabFocusPolicy()); // the group's stop follows its choice
        }
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
        // A transparent button shows the picture behind it as its face; with none behind it (a modal
        // window's buttons get none) it keeps a face of its own.
        const bool backed = model.flag(m_number, Prop::Transparent) && hasPictureBehind();
        push->setFlat(model.flag(m_number, Prop::Flat) || backed);
        if (!backed) {
            keepReadable(*push); // a theme's button text is meant for its picture, not for a plain face
        }
        push->setDefault(model.flag(m_number, Prop::Default));
    } else if (auto* list = dynamic_cast<FlatListView*>(w)) {
        const QModelIndex item = showSelectedRow(*list);
        if (item.isValid()) {
            list->scrollTo(item);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
        combo->setCurrentIndex(NumberFromText(model.property(m_number, Prop::Selected)) - 1);
    }
    const QString tip = model.property(m_number, Prop::Tip);
    w->setToolTip(tip);
    w->setStatusTip(model.property(m_number, Prop::Message));
    if (const auto cursor = ImageLoader::cursor(model.property(m_number, Prop::Cursor))) {
        w->setCursor(*cursor);
    } else {
        w->unsetCursor();
    }
    w->setAccessibleName(AccessibleNameOf(model, m_number));
    if (m_type == ImageControl && qobject_cast<QLabel*>(w) && tip.trimmed().isEmpty()) {
        MarkAsDecoration(*w); // a picture nothing names says nothing to a screen reader
    }
    w->setAccessibleDescription(tip);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->view()->setAccessibleName(w->accessibleName()); // its rows, while they drop down
        if (combo->lineEdit()) {
            combo->lineEdit()->setAccessibleName(w->accessibleName()); // where the focus is while typing
        }
    }
}

void ControlView::applyLook()
{
    const WindowModel& model = m_owner.model();
    QWidget* w = m_widget;
    const QFont font = designedFont();
    const bool newFont = w->font() != font;
    w->setFont(font);
    QPalette palette = m_owner.client()->palette();
    const QColor background = ColorToQColor(NumberFromText(model.property(m_number, Prop::Color).isEmpty()
                                                               ? QStringLiteral("-1")
                                                               : model.property(m_number, Prop::Color)));
    const QString fontColorText = model.property(m_number, Prop::FontColor);
    const QColor foreground = fontColorText.isEmpty() ? QColor() : ColorToQColor(NumberFromText(fontColorText));
    const bool transparent = model.flag(m_number, Prop::Transparent);
    if (background.isValid() && !transparent) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Button, background);
    }
    if (foreground.isValid()) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            palette.setColor(QPalette::Active, role, foreground);
            palette.setColor(QPalette::Inactive, role, foreground);
        }
    }
    w->setPalette(palette);
    const bool fill = background.isValid() && !transparent &&
                      (isLabelKind(m_type) || m_type == GroupControl || m_type == OptionControl ||
                       m_type == CheckControl || m_type == RadioControl);
    w->setAutoFillBackground(fill);
    w->setAttribute(Qt::WA_TranslucentBackground, transparent);
    // The columns' looks build on the list's font; a change of the columns themselves comes with the
    // rows, once however many properties change together.
    if (m_type == ListControl && newFont) {
        applyListColumns();
    }
}

void ControlView::applyTabs()
{
    auto* sheet = qobject_cast<QTabWidget*>(m_widget.data());
    const WindowModel& model = m_owner.model();
    std::vector<int> tabs;
    for (int control : model.controls()) {
        if (model.controlType(control) == TabControl &&
            NumberFromText(model.property(control, Prop::Parent)) == m_number) {
            tabs.push_back(control);
        }
    }
    if (tabs != m_tabs) {
        m_tabs = tabs;
        while (sheet->count() > 0) {
            QWidget* page = sheet->widget(0);
            sheet->removeTab(0);
            delete page;
        }
        for (std::size_t i = 0; i < m_tabs.size(); ++i) {
            auto* page = new QWidget;
            page->setAttribute(Qt::WA_NoSystemBackground);
            sheet->addTab(page, QString());
        }
    }
    auto colourOf = [&](int control, int property) {
        const QString value = model.property(control, property);
        return value.isEmpty() ? QColor() : ColorToQColor(NumberFromText(value));
    };
    bool transparent = model.flag(m_number, Prop::Transparent);
    std::vector<SheetWidget::TabLook> looks;
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const int tab = m_tabs[i];
        sheet->setTabText(int(i), model.property(tab, Prop::Text));
        sheet->setTabVisible(int(i), !model.flag(tab, Prop::Hide));
        sheet->setTabEnabled(int(i), !model.flag(tab, Prop::Disable));
        sheet->setTabToolTip(int(i), model.property(tab, Prop::Tip));
        transparent = transparent || model.flag(tab, Prop::Transparent);
        // A tab without a colour of its own shows the sheet's.
        const QColor colour = colourOf(tab, Prop::Color);
        const QColor font = colourOf(tab, Prop::FontColor);
        looks.push_back({colour.isValid() ? colour : colourOf(m_number, Prop::Color),
                         font.isValid() ? font : colourOf(m_number, Prop::FontColor)});
    }
    if (auto* coloured = dynamic_cast<SheetWidget*>(sheet)) {
        coloured->setTabLooks(std::move(looks), transparent);
    }
    const int index = indexOfTab(m_owner.selectedTab(m_number));
    if (index >= 0 && sheet->currentIndex() != index) {
        sheet->setCurrentIndex(index);
    }
}

int ControlView::tabAt(int index) const
{
    return index >= 0 && std::size_t(index) < m_tabs.size() ? m_tabs[std::size_t(index)] : 0;
}

int ControlView::indexOfTab(int tab) const
{
    auto it = std::find(m_tabs.begin(), m_tabs.end(), tab);
    return it == m_tabs.end() ? -1 : int(it - m_tabs.begin());
}
