#pragma once
// Writes Windows icon (.ico) and cursor (.cur) files: one directory of PNG-compressed images of
// several sizes, the format that Qt's ICO reader and every desktop reads.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

// The images, one per size, each square and at most 256 pixels. False when the file cannot be written.
bool writeIconFile(const QString& path, const QList<QImage>& images);

// A cursor: the hot spot is given for the first image and scaled for the others.
bool writeCursorFile(const QString& path, const QList<QImage>& images, QPoint hotSpot);
