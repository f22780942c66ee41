/*
 * Builds each window procedure's FrameValues once, as namespace constants, from three helpers.
 * child sets name, kind and first field over FrameValues' defaults; report makes a progress window
 * on the Password table with its position kept; withResizer adds a resizer and a kept position.
 * Most constants are set up by a lambda that runs at once, and all() gathers their addresses for
 * code that walks every procedure.
 */
#include "app/frames.h"

namespace {

FrameValues report(const char* procedure)
{
    FrameValues values;
    values.procedure = QString::fromLatin1(procedure);
    values.builtAs = BuiltAs::Report;
    values.kind = WindowKind::Report;
    values.tables = {FrameTable::Password};
    values.keepsPosition = true;
    return values;
}

// Everything else keeps the defaults: MdiChild, no tables, no resizer and help file pwhelp2.chm.
FrameValues child(const char* procedure, int kind, int firstField)
{
    FrameValues values;
    values.procedure = QString::fromLatin1(procedure);
    values.kind = kind;
    values.firstField = firstField;
    return values;
}

// The windows with a resizer keep their position and size.
void withResizer(FrameValues& values, int strategy, bool minimumSize)
{
    // The strategy number is passed through as given: 0 for Main, 2 for the browse and the forms.
    values.hasResizer = true;
    values.resizerStrategy = strategy;
    values.minimumSize = minimumSize;
    values.keepsPosition = true;
}

} // namespace

namespace frames {

// The only frame; it opens just the config table.
const FrameValues Main = [] {
    FrameValues values = child("Main", WindowKind::Frame, 1);
    values.builtAs = BuiltAs::Frame;
    values.tables = {FrameTable::Config};
    withResizer(values, 0, false);
    values.controlTopics = {{-30, QStringLiteral("MakePW Button")}};
    return values;
}();

const FrameValues BrowsePassword = [] {
    FrameValues values = child("BrowsePassword", WindowKind::Browse, 1);
    values.tables = {FrameTable::Password};
    withResizer(values, 2, false);
    values.windowTopic = QStringLiteral("KVW Password/Finding Your Passwords");
    return values;
}();

// Differs from setpass in its table, its own help file and minimumSize false.
const FrameValues UpdatePassword = [] {
    FrameValues values = child("UpdatePassword", WindowKind::Form, 3);
    values.tables = {FrameTable::Password};
    withResizer(values, 2, false);
    values.sheet = 1;
    values.helpFile = QStringLiteral("pwhelp.chm");
    values.windowTopic = QStringLiteral("KVW Password/Adding Items");
    return values;
}();

const FrameValues setpass = [] {
    FrameValues values = child("setpass", WindowKind::Form, 3);
    values.tables = {FrameTable::Config};
    withResizer(values, 2, true);
    values.sheet = 1;
    values.windowTopic = QStringLiteral("security");
    return values;
}();

// A plain top-level window that opens no tables.
const FrameValues checkpassword = [] {
    FrameValues values = child("checkpassword", WindowKind::Window, 1);
    values.builtAs = BuiltAs::Plain;
    values.windowTopic = QStringLiteral("security");
    return values;
}();

const FrameValues makepw = [] {
    FrameValues values = child("makepw", WindowKind::Window, 1);
    values.controlTopics = {{10, QStringLiteral("Copy")}};
    return values;
}();

const FrameValues backup = [] {
    FrameValues values = child("backup", WindowKind::Window, 1);
    values.builtAs = BuiltAs::Plain;
    values.windowTopic = QStringLiteral("Backup");
    return values;
}();

// The three reports differ only in their procedure name.
const FrameValues Printall = report("Printall");
const FrameValues printbycompany = report("printbycompany");
const FrameValues Printsingle2 = report("Printsingle2");
const FrameValues mychoosestyle = child("mychoosestyle", WindowKind::Window, 1);
// The only child whose first field is 2.
const FrameValues changefont = child("changefont", WindowKind::Window, 2);
const FrameValues About = child("About", WindowKind::Form, 1);

const std::vector<const FrameValues*>& all()
{
    // Built on the first call; the pointers stay valid because the constants live for the whole
    // program.
    static const std::vector<const FrameValues*> every{
        &Main,     &BrowsePassword, &UpdatePassword, &setpass,       &checkpassword, &makepw, &backup,
        &Printall, &printbycompany, &Printsingle2,   &mychoosestyle, &changefont,    &About};
    return every;
}

} // namespace frames
