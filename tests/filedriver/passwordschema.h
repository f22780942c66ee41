/*
 * Declares a schema of the Password table with ten fields and six single-field keys, shared by the
 * driver's tests and its benchmark. The tables other tests build on it come from this one
 * definition.
 */
#pragma once

// A table shaped like the program's Password table, for the driver's tests and benchmark.

#include "platform/filedriver/tableschema.h"

inline TableSchema passwordTable()
{
    TableSchema table;
    table.name = QStringLiteral("Password");
    table.fields = {{"COMPANY", FieldKind::Text, 40},     {"PRODUCT", FieldKind::Text, 40},
                    {"DATE", FieldKind::Long, 0},         {"RECORDID", FieldKind::Long, 0},
                    {"VERSION", FieldKind::Text, 20},     {"USERNAME", FieldKind::Text, 40},
                    {"PASSWORDREG", FieldKind::Text, 40}, {"NOPRINT", FieldKind::Byte, 0},
                    {"CONTACT", FieldKind::Text, 80},     {"NOTES", FieldKind::Memo, 5000}};
    // Of the six keys, only the DATE component and the RECORDID key carry a true flag.
    table.keys = {{"PAS:COMPANYKEY", "Pas:Companykey", {{"COMPANY"}}, 5},
                  {"PAS:PRODUCTKEY", "Pas:Productkey", {{"PRODUCT"}}, 5},
                  {"PAS:USERNAMEKEY", "Pas:usernamekey", {{"USERNAME"}}, 7},
                  {"PAS:DATEKEY", "Pas:datekey", {{"DATE", true}}, 5},
                  {"PAS:PASSWORDKEY", "Pas:passwordkey", {{"PASSWORDREG"}}, 7},
                  {"PAS:RECORDIDKEY", "Pas:recordidkey", {{"RECORDID"}}, 22, true}};
    return table;
}
