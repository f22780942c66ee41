// What a screen reader is told about the program's windows: every control's name from its prompt or
// label, boxes as dialogs, masked entries as password text.

#include "platform/host/resourcefolder.h"
#include "platform/runtime/propertynumbers.h"
#include "platform/runtime/windowoperations.h"
#include "viewfixture.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <map>

namespace {

QString shippedWindow(const QString& name)
{
    QFile file(programResourceFolder() + QStringLiteral("/windows/") + name + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

class Accessibility : public ViewFixture
{
protected:
    QAccessibleInterface* accessible(int control) const
    {
        QWidget* w = widget(control);
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }
    QString nameOf(int control) const
    {
        QAccessibleInterface* a = accessible(control);
        return a ? a->text(QAccessible::Name) : QStringLiteral("<none>");
    }
};

} // namespace

TEST_F(Accessibility, TheFormsControlsAreNamedByTheirPromptsAndLabels)
{
    start(shippedWindow(QStringLiteral("UpdatePassword")));
    const std::map<int, QString> names = {
        {4, "Company"},
        {8, "Date"},
        {12, "User Name"},
        {13, "Password / Reg. #"},
        {16, "Date: ..."},
        {17, "User Name: Copy to Windows clipboard"},
        {19, "Password / Reg. #: Copy to Windows clipboard"},
        {18, "User Name: Paste from Windows Clipboard"},
        {23, "Contact"},
        {24, "Notes"},
        {25, "OK"},
    };
    for (const auto& [control, name] : names) {
        EXPECT_EQ(nameOf(control), name) << "control " << control;
    }
}

TEST_F(Accessibility, TheCheckNamesItsEntryByThePromptAfterItAndMasksItAsPasswordText)
{
    start(shippedWindow(QStringLiteral("checkpassword")));
    EXPECT_EQ(nameOf(1), "Enter Password");
    EXPECT_EQ(accessible(1)->role(), QAccessible::EditableText);
    EXPECT_FALSE(accessible(1)->state().passwordEdit);
    onProgramThread([] { SetProperty(1, Prop::Password, QStringLiteral("1")); });
    ASSERT_TRUE(waitFor([&] { return widgetAs<QLineEdit>(1)->echoMode() == QLineEdit::Password; }));
    EXPECT_TRUE(accessible(1)->state().passwordEdit);
}

TEST_F(Accessibility, AModalWindowIsADialog)
{
    start(shippedWindow(QStringLiteral("checkpassword")));
    QWidget* window = widget(1)->window();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Dialog);
    EXPECT_EQ(a->text(QAccessible::Name), window->windowTitle());
}
