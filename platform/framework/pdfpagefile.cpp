/*
 * Writes a PDF through a QPdfWriter and one QPainter into a QSaveFile, which replaces the target
 * file only on commit. open must come first, then one beginPage per page, and then either commit
 * or cancel. The destructor also runs cancel, which does nothing once the file is closed and the
 * painter has ended. The writer is always dropped before the save file is committed or cancelled.
 */
#include "platform/framework/pdfpagefile.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace {

// Fine enough for any printer the file is later sent to.
constexpr int Resolution = 600;

} // namespace

PdfPageFile::PdfPageFile(const QString& path) : m_path(path), m_file(path) {}

PdfPageFile::~PdfPageFile()
{
    cancel();
}

QString PdfPageFile::cannotWrite() const
{
    const QFileInfo file(m_path);
    // A missing folder is the only cause told apart; every other failure gets the general message.
    if (!file.absoluteDir().exists()) {
        return QStringLiteral("The folder %1 does not exist, so the file %2 cannot be written")
            .arg(QDir::toNativeSeparators(file.absolutePath()), file.fileName());
    }
    return QStringLiteral("The file %1 cannot be written").arg(QDir::toNativeSeparators(file.absoluteFilePath()));
}

bool PdfPageFile::open(const QString& title, QSizeF pageInches, QString* error)
{
    const auto fail = [&] {
        cancel();
        if (error) {
            *error = cannotWrite();
        }
        return false;
    };
    // A half-written file never stands in the file's place: no writing straight into it.
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly) ||
        !m_file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return fail();
    }
    // The writer goes to the save file's temporary file, never to the path itself.
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setTitle(title);
    m_writer->setResolution(Resolution);
    m_writer->setPageLayout(QPageLayout(QPageSize(pageInches, QPageSize::Inch), QPageLayout::Portrait, QMarginsF()));
    if (!m_painter.begin(m_writer.get())) {
        return fail();
    }
    return true;
}

QPainter& PdfPageFile::beginPage()
{
    // open already began the painter on page one, so only the second and later calls start a new
    // page. m_pages going from 0 to 1 adds no page; going from 1 to 2 adds one.
    if (m_pages++ > 0) {
        m_writer->newPage();
    }
    return m_painter;
}

double PdfPageFile::dotsPerInch() const
{
    // Before open, and after commit or cancel, there is no writer, so the constant is answered.
    return m_writer ? m_writer->resolution() : Resolution;
}

bool PdfPageFile::commit(QString* error)
{
    // Ending the painter finishes the document. A painter that is not active, because open failed
    // or was never called, counts as a failure.
    const bool ended = m_painter.isActive() && m_painter.end();
    m_writer.reset();
    // The target is replaced only when the document ended and the commit succeeded; any other
    // outcome falls through to cancel, which throws away the temporary file.
    if (ended && m_file.commit()) {
        return true;
    }
    cancel();
    if (error) {
        *error = cannotWrite();
    }
    return false;
}

void PdfPageFile::cancel()
{
    // cancelWriting is called before the painter ends. The file may or may not be open, depending
    // on how far open got, so it is checked here and again below.
    if (m_file.isOpen()) {
        m_file.cancelWriting();
    }
    if (m_painter.isActive()) {
        m_painter.end();
    }
    m_writer.reset();
    // Closing a cancelled file removes what was written.
    if (m_file.isOpen()) {
        m_file.commit();
    }
}
