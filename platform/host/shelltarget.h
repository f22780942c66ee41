#pragma once
// Decides what the desktop's opener is given for a target the design hands to its shell: a URL
// with a scheme, a web address starting "www.", or a file or folder. The checks the shell would
// fail on come first, with the shell's error codes, so that nothing is started in vain.

#include <QString>
#include <QUrl>

class DefaultApplications;

constexpr int ShellOpened = 42; // any answer above 32 means success
constexpr int ShellFileNotFound = 2;
constexpr int ShellPathNotFound = 3;
constexpr int ShellAccessDenied = 5;
constexpr int ShellNoAssociation = 31;

struct ShellTarget
{
    int error = 0; // 0: open url
    QUrl url;
};

ShellTarget resolveShellTarget(const QString& target, const DefaultApplications& applications);
