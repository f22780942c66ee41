#include "data/passwordrecord.h"

thread_local PasswordRecord PAS;

TableSchema passwordSchema()
{
    TableSchema table;
    table.name = QStringLiteral("Password");
    table.fields = {{"COMPANY", FieldKind::Text, 40},     {"PRODUCT", FieldKind::Text, 40},
                    {"DATE", FieldKind::Long, 0},         {"RECORDID", FieldKind::Long, 0},
                    {"VERSION", FieldKind::Text, 20},     {"USERNAME", FieldKind::Text, 40},
                    {"PASSWORDREG", FieldKind::Text, 40}, {"NOPRINT", FieldKind::Byte, 0},
                    {"CONTACT", FieldKind::Text, 80},     {"NOTES", FieldKind::Memo, 5000}};
    // Attributes: 1 duplicates, 2 optional, 4 no case, 16 primary.
    table.keys = {{"PAS:COMPANYKEY", "Pas:Companykey", {{"COMPANY"}}, 5},
                  {"PAS:PRODUCTKEY", "Pas:Productkey", {{"PRODUCT"}}, 5},
                  {"PAS:USERNAMEKEY", "Pas:usernamekey", {{"USERNAME"}}, 7},
                  {"PAS:DATEKEY", "Pas:datekey", {{"DATE", true}}, 5},
                  {"PAS:PASSWORDKEY", "Pas:passwordkey", {{"PASSWORDREG"}}, 7},
                  {"PAS:RECORDIDKEY", "Pas:recordidkey", {{"RECORDID"}}, 22, true}};
    // The browse lists these in company order: at its start it then reads the key's index alone.
    table.keys[0].carried = {"COMPANY", "PRODUCT", "VERSION", "DATE", "RECORDID"};
    // Nothing reads the entries in these orders or looks one up by them (the relations that name the
    // user name and password keys never act: remembered values are never changed or deleted), so
    // they keep no index: some 4 MB of 100,000 entries' file.
    for (const int unread : {2, 3, 4}) {
        table.keys[unread].indexed = false;
    }
    return table;
}

RecordLayout passwordLayout()
{
    RecordLayout layout(QStringLiteral("PAS"));
    layout.add(QStringLiteral("COMPANY"), PAS.COMPANY);
    layout.add(QStringLiteral("PRODUCT"), PAS.PRODUCT);
    layout.add(QStringLiteral("DATE"), PAS.DATE);
    layout.add(QStringLiteral("RECORDID"), PAS.RECORDID);
    layout.add(QStringLiteral("VERSION"), PAS.VERSION);
    layout.add(QStringLiteral("USERNAME"), PAS.USERNAME);
    layout.add(QStringLiteral("PASSWORDREG"), PAS.PASSWORDREG);
    layout.add(QStringLiteral("NOPRINT"), PAS.NOPRINT);
    layout.add(QStringLiteral("CONTACT"), PAS.CONTACT);
    layout.add(QStringLiteral("NOTES"), PAS.NOTES);
    return layout;
}
