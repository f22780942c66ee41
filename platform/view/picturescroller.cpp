/*
 * Shows an image at its own pixel size in a label inside a scroll area. setPicture resizes the
 * label to the image, so the area scrolls only when the picture exceeds the viewport and centres
 * it otherwise.
 */
#include "platform/view/picturescroller.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

PictureScroller::PictureScroller(QWidget* parent) : QScrollArea(parent), m_picture(new QLabel)
{
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_picture->setScaledContents(false);
    setWidget(m_picture);
}

void PictureScroller::setPicture(const QImage& picture)
{
    m_picture->setPixmap(QPixmap::fromImage(picture));
    m_picture->resize(picture.size());
}

QSize PictureScroller::pictureSize() const
{
    return m_picture->size();
}
