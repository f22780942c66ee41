#pragma once
// A PDF file written a page at a time. The pages go to a temporary file beside the file's place,
// its owner's alone before the first byte (they hold every password), which takes the place only
// when commit() succeeds. Cancelled, failed or dropped unfinished, it leaves nothing behind, and a
// file that was there before stays as it was.

#include <QPainter>
#include <QSaveFile>
#include <QSizeF>
#include <QString>
#include <memory>

class QPdfWriter;

class PdfPageFile
{
public:
    explicit PdfPageFile(const QString& path);
    ~PdfPageFile();
    PdfPageFile(const PdfPageFile&) = delete;
    PdfPageFile& operator=(const PdfPageFile&) = delete;

    // Opens the temporary file for pages of that size (inches) and the document's title; false,
    // with the reason in *error, when it cannot be written.
    bool open(const QString& title, QSizeF pageInches, QString* error);
    // The next page's painter (the first page needs none begun) and its resolution.
    QPainter& beginPage();
    double dotsPerInch() const;
    // The file takes its place with every page; false, with the reason, when it could not.
    bool commit(QString* error);
    // Nothing is left: the temporary file goes.
    void cancel();

    QString path() const { return m_path; }

private:
    QString cannotWrite() const;

    QString m_path;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_pages = 0;
};
