/*
 * Derives the manifest's name from the program path, writes the fixed manifest text when it is
 * missing and creation is asked for, and lets tests replace the program path. Content joins the
 * line table with CR LF after every line, the last one included. Check never opens an existing
 * file; Write goes through QSaveFile.
 */
#include "appearance/applicationmanifest.h"

#include "platform/runtime/commandline.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

namespace {

const char* const Lines[] = {
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
    R"(<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">)",
    R"(<assemblyIdentity)",
    R"(    version="1.0.0.0")",
    R"(    processorArchitecture="X86")",
    R"(    name="qep.exe")",
    R"(    type="win32")",
    R"(/>)",
    R"(<description>Your application description here.</description>)",
    R"(<dependency>)",
    R"(    <dependentAssembly>)",
    R"(        <assemblyIdentity)",
    R"(            type="win32")",
    R"(            name="Microsoft.Windows.Common-Controls")",
    R"(            version="6.0.0.0")",
    R"(            processorArchitecture="X86")",
    R"(            publicKeyToken="6595b64144ccf1df")",
    R"(            language="*")",
    R"(        />)",
    R"(    </dependentAssembly>)",
    R"(</dependency>)",
    R"(</assembly>)",
};

// Guards testingProgramPath, which a test may set on one thread while another reads it through
// programPath.
QMutex testingMutex;
QString testingProgramPath;

QString programPath()
{
    QMutexLocker lock(&testingMutex);
    return testingProgramPath.isEmpty() ? ProgramPath() : testingProgramPath;
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

} // namespace

QString ApplicationManifest::FileName()
{
    // Trailing blanks are cut before the suffix is added, so a path padded with blanks still gets
    // ".manifest" straight after its last character.
    const QString program = withoutTrailingBlanks(programPath());
    if (program.isEmpty()) {
        return {};
    }
    // The cut comes after the suffix is added, so a path longer than 246 characters loses part or
    // all of ".manifest"; at 247 characters, the final "t" goes.
    return (program + QStringLiteral(".manifest")).left(MaxNameLength);
}

QByteArray ApplicationManifest::Content()
{
    QByteArray content;
    for (const char* line : Lines) {
        content += line;
        content += "\r\n";
    }
    return content;
}

bool ApplicationManifest::Check(bool create)
{
    const QString name = FileName();
    if (name.isEmpty()) {
        return false;
    }
    if (QFileInfo::exists(name)) {
        return true;
    }
    if (!create) {
        return false;
    }
    // True is answered whether or not the write succeeded, since Write reports nothing.
    Write(name);
    return true;
}

void ApplicationManifest::Write(const QString& fileName)
{
    // Written whole or not at all, so a failed attempt leaves nothing that would count as written.
    QSaveFile file(fileName);
    // When open fails, nothing is written and no file appears.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(Content());
        file.commit();
    }
}

void ApplicationManifest::SetProgramPathForTesting(const QString& path)
{
    QMutexLocker lock(&testingMutex);
    testingProgramPath = path;
}
